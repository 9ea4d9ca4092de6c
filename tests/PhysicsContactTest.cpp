/*
 * Checks which contact calls entities hear when physics shapes meet, part, are switched off or are
 * removed. Most scenes come from PhysicsFixture: a test places entities, gives them bodies and
 * colliders, attaches a journal with Listen, advances time with Step and then compares the text
 * gathered in the shared journal. Heard picks the lines that contain a given text, and a line
 * reads as listener, kind, phase, other entity, then "self" and the entity carrying the listener's
 * side of the contact. Because the journal keeps growing, tests clear it before the stretch they
 * want to judge. Parameterized suites run one body over a table of cases whose callbacks change
 * the scene. The order test at the end builds its own engine instead, so that two runs share
 * nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::BodyType;
using engine::Entity;
using engine::Vec2;
using testing_support::ContactJournal;
using testing_support::PhysicsFixture;
using Lines = std::vector<std::string>;

struct ContactTest : PhysicsFixture {
    // Without gravity a body moves only by the velocity or push a test gives it; tests that need
    // falling set their own gravity afterwards.
    ContactTest() { world.SetGravity({0.0f, 0.0f}); }
};

TEST_F(ContactTest, TriggersAreOnlyOverlapsAndSolidShapesCollide) {
    world.SetGravity({0.0f, -10.0f});
    auto& ground = Place("Ground", {0.0f, 0.0f});
    AddBox(ground, {10.0f, 1.0f});
    auto& zone = Place("Zone", {0.0f, 2.0f});
    // The zone spans y 1.75 to 2.25. The ball comes to rest with its top at 1.5, so it has left
    // the zone by then and the trigger end is due.
    AddBox(zone, {4.0f, 0.5f}, true);
    Listen(zone);
    auto& ball = Place("Ball", {0.0f, 4.0f});
    AddBody(ball);
    AddCircle(ball, 0.5f);
    Listen(ball);
    Step(100);

    EXPECT_EQ(Heard("Ball: trigger begin"), Lines{"Ball: trigger begin Zone self Ball"});
    EXPECT_EQ(Heard("Ball: trigger end"), Lines{"Ball: trigger end Zone self Ball"});
    // The ball lies on the ground for many of the 100 steps and still only one line is expected:
    // unlike triggers, solid contacts report no stay.
    EXPECT_EQ(Heard("Ball: solid"), Lines{"Ball: solid begin Ground self Ball"}) << "the zone never pushes";
    EXPECT_EQ(Heard("Zone: trigger begin"), Lines{"Zone: trigger begin Ball self Zone"});
    // The ground's top is at 0.5 and the radius is 0.5, so the centre settles at 1.0. Falling 3
    // units at 10 takes about 0.77 s, some 39 of the 100 steps.
    EXPECT_NEAR(ball.Position().y, 1.0f, 0.02f) << "rests on the ground, having fallen through the zone";
}

TEST_F(ContactTest, APassThroughShapeHearsSolidContactsButNothingIsPushed) {
    // A zone that must notice walls scrolling by (the destroyer) without stopping them.
    auto& zone = Place("Zone", {0.0f, 0.0f});
    // A dynamic body, so that a wall that did push would visibly shift the zone; on a static one
    // the position check below would prove nothing.
    AddBody(zone);
    engine.BeginBuild();
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.Size = {1.0f, 4.0f};
    box.PassThrough = true;
    engine.EndBuild();
    Listen(zone);
    auto& wall = Place("Wall", {3.0f, 0.0f});
    AddBody(wall, BodyType::Kinematic).SetVelocity({-5.0f, 0.0f});
    AddBox(wall, {1.0f, 1.0f});
    Step(100);  // two seconds: the wall crosses the zone and goes on
    EXPECT_EQ(Heard("Zone: solid"), (Lines{"Zone: solid begin Wall self Zone", "Zone: solid end Wall self Zone"}));
    EXPECT_NEAR(zone.Position().x, 0.0f, 1e-5f);
    // 100 steps of 0.02 s at speed 5 are 10 units, so the wall ends at -7 without having been
    // slowed.
    EXPECT_NEAR(wall.Position().x, 3.0f - 10.0f, 1e-3f);
}

// A ledge that holds what lands on it and lets what rises from below pass, and a lid the other
// way up: each ball comes at its shape from both sides in turn.
TEST_F(ContactTest, AOneWayShapeStopsWhatComesFromItsSideAndLetsTheRestPassAllTheWay) {
    struct Case {
        const char* name;
        // Goes into OneWay: the side of the shape whose arrivals are stopped, up for the ledge and
        // down for the lid.
        Vec2 side;
        float launch;        // vertical speed the ball starts with, from 3 below the shape
        float gravity;       // pulls the ball back once it is through
        float restingAbove;  // where the ball ends: 1 = on top of the shape, -1 = under it
    };
    // The ledge's ball rises 14 * 14 / 20 = 9.8, from -3 to about 6.8, and lands after some 2.5 s.
    // The lid's mirrored throw goes from 3 down to about -4.2 and is back after some 2 s. Both fit
    // into the 150 steps, which last 3 s.
    const Case cases[] = {
        {"ledge", {0.0f, 1.0f}, 14.0f, -10.0f, 1.0f},
        {"lid", {0.0f, -1.0f}, 12.0f, 10.0f, -1.0f},  // pushed up from below: stays under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one journal, and the lines of the first would spoil the count of begins
        // in the second.
        journal.clear();
        world.SetGravity({0.0f, c.gravity});
        auto& shape = Place(std::string(c.name) + "Shape", {0.0f, 0.0f});
        engine.BeginBuild();
        auto& box = shape.AddComponent<engine::BoxCollider>();
        box.Size = {6.0f, 0.4f};
        box.OneWay = c.side;
        engine.EndBuild();
        // The sign of restingAbove also picks the start and the throw: the ledge's ball starts at
        // -3 and flies up, the lid's starts at 3 and flies down. Each therefore meets the passable
        // side first.
        auto& ball = Place(std::string(c.name) + "Ball", {0.0f, c.restingAbove > 0 ? -3.0f : 3.0f});
        AddCircle(ball, 0.5f);
        AddBody(ball).SetVelocity({0.0f, c.restingAbove > 0 ? c.launch : -c.launch});
        Listen(ball);
        Step(150);
        // Through from the open side, back against the side that stops: resting 0.7 from the
        // shape's centre (half its thickness and the radius).
        EXPECT_NEAR(ball.Position().y, 0.7f * c.restingAbove, 0.03f);
        // The search text matches inside a longer name, so "Ball: solid begin" finds the lines of
        // both "ledgeBall" and "lidBall".
        const Lines begins = Heard("Ball: solid begin");
        EXPECT_EQ(begins.size(), 2u) << "the pass and the landing are both reported";
        ball.Remove();
        shape.Remove();
        // Removal takes effect at the end of a frame. Without this step the old shape would still
        // sit at the origin when the next case places its own there.
        Step();
    }
}

// A body driven into a wall, as the runner is: with friction it hangs on the wall, without it
// slides down.
TEST_F(ContactTest, FrictionDecidesWhetherABodyDrivenIntoAWallHangsOnIt) {
    world.SetGravity({0.0f, -30.0f});
    // The wall's near face is at x = 0.75, and it reaches down to y = -10, so the slide with
    // friction off has wall beside it for the first 10 units.
    auto& wall = Place("Wall", {1.0f, 0.0f});
    AddBox(wall, {0.5f, 20.0f});
    std::vector<float> drops;
    for (float friction : {1.0f, 0.0f}) {
        // The number of drops gathered so far gives each runner its own name, Runner0 and then
        // Runner1.
        auto& runner = Place("Runner" + std::to_string(drops.size()), {0.0f, 0.0f});
        auto& body = AddBody(runner);
        engine.BeginBuild();
        runner.AddComponent<engine::BoxCollider>().Friction = friction;
        engine.EndBuild();
        for (int i = 0; i < 50; ++i) {
            // The wall takes away the sideways speed, so it is renewed before each step to keep
            // the body pressed on. The vertical speed is passed through unchanged, which leaves it
            // to gravity and friction.
            body.SetVelocity({8.0f, body.Velocity().y});
            Step();
        }
        // Runners start at y = 0, so the negated height is the distance fallen, and a positive
        // drop means downward.
        drops.push_back(-runner.Position().y);
        runner.Remove();
        Step();
    }
    EXPECT_LT(drops[0], 1.0f) << "held up by friction";
    EXPECT_GT(drops[1], 10.0f) << "free fall: 30 * 1^2 / 2 = 15";
}

TEST_F(ContactTest, TriggerStaysComeEveryStepAfterTheBeginUntilTheEnd) {
    auto& zone = Place("Zone", {0.0f, 0.0f});
    AddBox(zone, {1.0f, 1.0f}, true);
    auto& ball = Place("Ball", {-2.0f, 0.0f});
    AddCircle(ball, 0.25f);
    AddBody(ball).SetVelocity({5.0f, 0.0f});  // 0.1 per step
    Listen(ball);

    std::vector<Lines> perStep;
    for (int i = 0; i < 50; ++i) {
        // Emptying the journal before each step makes every entry of perStep the calls of a single
        // step.
        journal.clear();
        Step();
        // Steps before the ball arrives and after it has left are silent and are dropped, so the
        // first entry is the begin and the last one the end.
        if (!journal.empty()) perStep.push_back(journal);
    }
    // Begin, at least one stay and end must be separate entries, or the front, middle and back
    // checks below would look at the same step.
    ASSERT_GE(perStep.size(), 3u);
    EXPECT_EQ(perStep.front(), Lines{"Ball: trigger begin Zone self Ball"}) << "no stay in the step of the begin";
    for (std::size_t i = 1; i + 1 < perStep.size(); ++i)
        EXPECT_EQ(perStep[i], Lines{"Ball: trigger stay Zone self Ball"}) << "step " << i;
    EXPECT_EQ(perStep.back(), Lines{"Ball: trigger end Zone self Ball"});
    // Overlapping while the centre is within 0.75 of the zone's: 1.5 of travel, 15 steps.
    EXPECT_NEAR(static_cast<double>(perStep.size()), 15.0, 1.0);
}

// A ball resting on the ground inside a trigger zone, under a holder entity; every side listens.
struct QuietScene {
    // Parent of the ball, with no body, shape or listener of its own. Switching it off or removing
    // it tests that the effect reaches its child.
    Entity* holder;
    Entity* ball;
    Entity* zone;
    Entity* ground;
};

// One way of taking the ball's contacts away and giving them back. The name becomes the suffix of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct Silencer {
    const char* name;
    std::function<void(QuietScene&, bool on)> apply;  // on=false silences, on=true restores
};

// GoogleTest finds this overload by argument type and prints the case's name in messages, instead
// of dumping the bytes of the struct.
void PrintTo(const Silencer& c, std::ostream* out) { *out << c.name; }

class QuietSceneFixture : public PhysicsFixture {
protected:
    // Builds a scene whose contacts exist from the start: the ball spans y 0.5 to 1.5, touching
    // the ground's top at 0.5 and overlapping the zone, which spans 0.7 to 2.7. The returned
    // pointers do not own the entities and must not be used once these have been removed.
    QuietScene Build() {
        world.SetGravity({0.0f, -10.0f});
        QuietScene s{};
        s.ground = &Place("Ground", {0.0f, 0.0f});
        AddBox(*s.ground, {10.0f, 1.0f});
        s.zone = &Place("Zone", {0.0f, 1.7f});  // clear of the ground: static shapes overlap too
        AddBox(*s.zone, {2.0f, 2.0f}, true);
        s.holder = &Place("Holder", {0.0f, 0.0f});
        s.ball = &Place("Ball", {0.0f, 1.0f}, s.holder);
        AddBody(*s.ball);
        AddCircle(*s.ball, 0.5f);
        for (Entity* e : {s.ground, s.zone, s.ball}) Listen(*e);
        return s;
    }
};

class SilenceTest : public QuietSceneFixture, public ::testing::WithParamInterface<Silencer> {};

TEST_P(SilenceTest, SilencedShapesEndNothingAndBeginAfreshWhenRestored) {
    QuietScene s = Build();
    Step(10);
    // Without these contacts the silence checked below would prove nothing.
    ASSERT_FALSE(Heard("Ball: solid begin Ground").empty());
    ASSERT_FALSE(Heard("Ball: trigger begin Zone").empty());

    journal.clear();
    GetParam().apply(s, false);
    Step();
    EXPECT_EQ(journal, Lines{}) << "silenced: no end and no stay, on any side";

    GetParam().apply(s, true);
    // The second step may add trigger stays, so the checks that follow look at begins and ends
    // alone and not at the whole journal.
    Step(2);
    EXPECT_EQ(Heard("end"), Lines{});
    EXPECT_EQ(Heard("Ball: trigger begin"), Lines{"Ball: trigger begin Zone self Ball"});
    EXPECT_EQ(Heard("Zone: trigger begin"), Lines{"Zone: trigger begin Ball self Zone"});
    EXPECT_EQ(Heard("Ball: solid begin"), Lines{"Ball: solid begin Ground self Ball"});
    EXPECT_EQ(Heard("Ground: solid begin"), Lines{"Ground: solid begin Ball self Ground"});
}

// No step runs between off and on, so the shapes look unchanged to the next step. The contacts
// must still count as dropped: begins come again, with no end before them.
TEST_P(SilenceTest, SilencedAndRestoredAtOnceEndsNothingAndBeginsAfresh) {
    QuietScene s = Build();
    Step(10);
    journal.clear();
    GetParam().apply(s, false);
    GetParam().apply(s, true);
    Step();
    EXPECT_EQ(Heard("end"), Lines{});
    EXPECT_EQ(Heard("Ball: trigger begin"), Lines{"Ball: trigger begin Zone self Ball"});
    EXPECT_EQ(Heard("Ball: solid begin"), Lines{"Ball: solid begin Ground self Ball"});
}

template <class T>
void SwitchAll(Entity& e, bool on) {
    // Asking for the base class Collider finds circles and boxes alike, so one call serves the
    // ball as well as the zone and the ground.
    for (T* c : e.GetComponents<T>()) c->SetEnabled(on);
}

// The cases silence the pair from different ends: the ball's shape, its entity, its parent, its
// body, or the shapes and entities it touches. The last argument turns the case's name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Silencers, SilenceTest,
    ::testing::Values(
        Silencer{"BallShapeSwitchedOff", [](QuietScene& s, bool on) { SwitchAll<engine::Collider>(*s.ball, on); }},
        Silencer{"BallDeactivated", [](QuietScene& s, bool on) { s.ball->SetActive(on); }},
        Silencer{"HolderDeactivated", [](QuietScene& s, bool on) { s.holder->SetActive(on); }},
        Silencer{"BallBodySwitchedOff", [](QuietScene& s, bool on) { SwitchAll<engine::RigidBody>(*s.ball, on); }},
        Silencer{"ZoneAndGroundShapesSwitchedOff",
                 [](QuietScene& s, bool on) {
                     // The ball touches both the zone and the ground. If one of them stayed on,
                     // its contact would go on or would not begin afresh, and the shared
                     // expectations would fail.
                     SwitchAll<engine::Collider>(*s.zone, on);
                     SwitchAll<engine::Collider>(*s.ground, on);
                 }},
        Silencer{"ZoneAndGroundDeactivated",
                 [](QuietScene& s, bool on) {
                     s.zone->SetActive(on);
                     s.ground->SetActive(on);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Removal {
    const char* name;
    std::function<void(QuietScene&, engine::Engine&)> remove;
    // Box2D bodies left of the three that Build creates. Removing just the ball's shape leaves all
    // 3, because its rigid body remains; unloading the scene leaves 0.
    int bodiesLeft;
};

void PrintTo(const Removal& c, std::ostream* out) { *out << c.name; }

class RemovalTest : public QuietSceneFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalTest, RemovalEndsContactsSilentlyAndTakesTheBodiesAlong) {
    QuietScene s = Build();
    Step(10);
    // Ground, zone and ball. The first two have a collider but no RigidBody component, and still
    // count as a Box2D body each.
    ASSERT_EQ(world.Box2D().GetBodyCount(), 3);
    journal.clear();
    GetParam().remove(s, engine);
    Step();  // removal takes effect at the end of this frame
    // Calls other than an end are tolerated in this frame, since the removal is not complete until
    // it finishes. The journal is then cleared and the following steps must be wholly silent.
    EXPECT_EQ(Heard("end"), Lines{});
    journal.clear();
    Step(2);
    EXPECT_EQ(journal, Lines{});
    EXPECT_EQ(world.Box2D().GetBodyCount(), GetParam().bodiesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, RemovalTest,
    ::testing::Values(
        Removal{"Ball", [](QuietScene& s, engine::Engine&) { s.ball->Remove(); }, 2},
        Removal{"Holder", [](QuietScene& s, engine::Engine&) { s.holder->Remove(); }, 2},
        Removal{"ZoneAndGround",
                [](QuietScene& s, engine::Engine&) {
                    s.zone->Remove();
                    s.ground->Remove();
                },
                1},
        Removal{"BallShapeOnly", [](QuietScene& s, engine::Engine&) { engine::FirstCollider(*s.ball)->Remove(); }, 3},
        Removal{"Scene", [](QuietScene&, engine::Engine& e) { e.Scenes().UnloadSceneAsync("Physics"); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Landing {
    const char* name;
    bool box;
    // In ascending order, as the test sorts the reported points before comparing. A circle at x =
    // 1 touches at 1.0; a box of width 1 touches with its corners at 0.5 and 1.5.
    std::vector<float> pointXs;  // where the landing shape touches the ground top (y = 0.5)
};

void PrintTo(const Landing& c, std::ostream* out) { *out << c.name; }

class LandingTest : public PhysicsFixture, public ::testing::WithParamInterface<Landing> {};

TEST_P(LandingTest, SolidBeginGivesWorldPointsAndANormalFromEachSide) {
    world.SetGravity({0.0f, -10.0f});
    auto& ground = Place("Ground", {0.0f, 0.0f});
    auto& groundShape = AddBox(ground, {10.0f, 1.0f});
    auto& groundEar = Listen(ground);
    auto& faller = Place("Faller", {1.0f, 2.0f});
    // Keeps the box level, so that both bottom corners reach the ground together and the begin
    // carries two points.
    AddBody(faller).FixedRotation = true;
    // The two arms have different reference types. Casting the first to the base class gives the
    // expression one type, so the reference binds to the real shape and its address can be
    // compared later.
    engine::Collider& fallerShape =
        GetParam().box ? static_cast<engine::Collider&>(AddBox(faller, {1.0f, 1.0f})) : AddCircle(faller, 0.5f);
    auto& fallerEar = Listen(faller);
    Step(60);

    ASSERT_EQ(fallerEar.solidBegins.size(), 1u);
    ASSERT_EQ(groundEar.solidBegins.size(), 1u);
    const engine::SolidContact& mine = fallerEar.solidBegins[0];
    const engine::SolidContact& theirs = groundEar.solidBegins[0];
    EXPECT_EQ(mine.self, &fallerShape);
    EXPECT_EQ(mine.other, &groundShape);
    EXPECT_EQ(mine.otherEntity, &ground);
    EXPECT_EQ(theirs.self, &groundShape);
    EXPECT_EQ(theirs.otherEntity, &faller);

    ASSERT_EQ(mine.points.size(), GetParam().pointXs.size());
    std::vector<float> xs;
    for (Vec2 p : mine.points) {
        EXPECT_NEAR(p.y, 0.5f, 0.02f);
        xs.push_back(p.x);
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], GetParam().pointXs[i], 0.02f);
    // Both sides get the same points in the same order; only normal and relative velocity are
    // mirrored.
    EXPECT_EQ(theirs.points, mine.points);

    EXPECT_NEAR(mine.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(mine.normal.y, -1.0f, 1e-4f) << "from the faller toward the ground";
    EXPECT_EQ(theirs.normal, -mine.normal);
    // The velocity is that of the other shape as seen from self. After a fall of 1 unit at gravity
    // 10 the faller moves at about -4.5, so the ground appears to approach at about +4.5.
    EXPECT_GT(mine.relativeVelocity.y, 1.0f) << "the ground comes up at the falling shape";
    EXPECT_EQ(theirs.relativeVelocity, -mine.relativeVelocity);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LandingTest,
                         ::testing::Values(Landing{"Circle", false, {1.0f}}, Landing{"Box", true, {0.5f, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, AShapeOnAChildIsHeardByTheBodysEntityWithTheChildsShapeAsSelf) {
    auto& swimmer = Place("Swimmer", {0.0f, 0.0f});
    AddBody(swimmer);
    Listen(swimmer);
    // The hitbox has no body of its own, so its circle belongs to the swimmer's body, and both
    // entities are told of its contacts.
    auto& hitbox = Place("Hitbox", {1.0f, 0.0f}, &swimmer);
    auto& hitboxShape = AddCircle(hitbox, 0.25f);
    Listen(hitbox);
    auto& zone = Place("Zone", {1.0f, 0.0f});
    auto& zoneShape = AddBox(zone, {0.5f, 0.5f}, true);
    engine::TriggerContact seenByZone;
    // The contact is copied out of the call so that its pointers can be checked after the step.
    Listen(zone).onTriggerBegin = [&](const engine::TriggerContact& c) { seenByZone = c; };
    Step();

    Lines begins = Heard("begin");
    ASSERT_EQ(begins.size(), 3u);
    // The zone's own line is taken out first, which leaves its place among the three open and
    // checks just the order of hitbox and swimmer.
    std::erase(begins, "Zone: trigger begin Hitbox self Zone");
    EXPECT_EQ(begins, (Lines{"Hitbox: trigger begin Zone self Hitbox", "Swimmer: trigger begin Zone self Hitbox"}))
        << "the carrier first, then the body's entity";
    EXPECT_EQ(seenByZone.self, &zoneShape);
    EXPECT_EQ(seenByZone.other, &hitboxShape);
    // The zone is told of the entity that carries the shape, not of the one that owns the body.
    EXPECT_EQ(seenByZone.otherEntity, &hitbox);
}

// Something a script moves across a static trigger zone: Box2D alone would report nothing.
struct Mover {
    const char* name;
    bool zoneKinematic;  // else the zone has no body of its own
    bool moverTrigger;
    // Runs after the mover's box has been added, and gets the fixture so that a case can call
    // AddBody. None of the cases makes a dynamic body.
    std::function<void(PhysicsFixture&, Entity&)> make;
};

void PrintTo(const Mover& c, std::ostream* out) { *out << c.name; }

// Moves its entity 0.1 to the right each physics step, by hand.
class Pusher : public engine::Component {
public:
    // 0.1 per step equals speed 5 at 0.02 s, so the movers pushed by hand and the one with a
    // velocity cover the same path, from -2 to 2 in 40 steps.
    void OnPhysicsStep() override { GetEntity().TranslateWorld({0.1f, 0.0f, 0.0f}); }
};

class MoverTest : public PhysicsFixture, public ::testing::WithParamInterface<Mover> {};

TEST_P(MoverTest, ATriggerNoticesShapesThatNoForceMoves) {
    world.SetGravity({0.0f, 0.0f});
    auto& zone = Place("Zone", {0.0f, 0.0f});
    if (GetParam().zoneKinematic) AddBody(zone, BodyType::Kinematic);
    AddBox(zone, {1.0f, 1.0f}, true);
    Listen(zone);
    auto& mover = Place("Mover", {-2.0f, 0.0f});
    AddBox(mover, {0.5f, 0.5f}, GetParam().moverTrigger);
    GetParam().make(*this, mover);
    Step(40);

    const Lines heard = Heard("Zone:");
    // The boxes overlap while their centres are within 0.5 + 0.25 = 0.75, about 15 steps, so stays
    // are due between the begin and the end.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "Zone: trigger begin Mover self Zone");
    EXPECT_EQ(heard.back(), "Zone: trigger end Mover self Zone");
    for (std::size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i], "Zone: trigger stay Mover self Zone");
    EXPECT_NEAR(mover.Position().x, 2.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Movers, MoverTest,
                         ::testing::Values(Mover{"KinematicWithVelocity", false, false,
                                                 [](PhysicsFixture& f, Entity& e) {
                                                     f.AddBody(e, BodyType::Kinematic).SetVelocity({5.0f, 0.0f});
                                                 }},
                                           Mover{"KinematicMovedByHand", false, false,
                                                 [](PhysicsFixture& f, Entity& e) {
                                                     f.AddBody(e, BodyType::Kinematic);
                                                     e.AddComponent<Pusher>();
                                                 }},
                                           Mover{"StaticBodyMovedByHand", false, false,
                                                 [](PhysicsFixture& f, Entity& e) {
                                                     f.AddBody(e, BodyType::Static);
                                                     e.AddComponent<Pusher>();
                                                 }},
                                           Mover{"BodilessMovedByHand", false, false,
                                                 [](PhysicsFixture&, Entity& e) { e.AddComponent<Pusher>(); }},
                                           Mover{"BodilessTriggerMovedByHand", false, true,
                                                 [](PhysicsFixture&, Entity& e) { e.AddComponent<Pusher>(); }},
                                           Mover{"IntoAKinematicZone", true, false,
                                                 [](PhysicsFixture&, Entity& e) { e.AddComponent<Pusher>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall scrolled by hand, slower or faster than Box2D's margins allow for in one step, is met
// in the very step it reaches a ball at rest: the broad phase never lets a contact start late.
class ScrolledWallTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ScrolledWallTest, AWallScrolledByHandIsMetInTheStepItReachesTheBall) {
    world.SetGravity({0.0f, 0.0f});
    const float stepLength = GetParam();  // how far the wall goes each step
    auto& ball = Place("Ball", {0.0f, 0.0f});
    AddBody(ball);
    AddCircle(ball, 0.5f);
    Listen(ball);
    auto& wall = Place("Wall", {6.0f + 0.3f * stepLength, 0.0f});
    AddBox(wall, {1.0f, 4.0f});
    // -1 stands for "not yet" in both counters.
    int metAt = -1;
    int reachedAt = -1;
    // The limit covers the slowest pace: at 0.013 per step the wall starts at 6.0039 and must get
    // below 1.01, which takes 385 moves.
    for (int step = 0; step < 400 && metAt < 0; ++step) {
        // The wall moves before the distance is measured and the world is stepped, so reachedAt
        // names the step that first sees the shapes touching. Measuring after the step could read
        // a ball that has already been pushed.
        wall.TranslateWorld({-stepLength, 0.0f, 0.0f});
        // A box touches a circle once the gap is within the box's skin, 0.01 in Box2D.
        if (reachedAt < 0 && wall.Position().x - 0.5f - ball.Position().x - 0.5f < 0.01f) reachedAt = step;
        Step();
        if (!Heard("Ball: solid begin Wall").empty()) metAt = step;
    }
    // If neither event happened both counters would be -1, and the comparison below would pass for
    // nothing.
    ASSERT_GE(reachedAt, 0);
    EXPECT_EQ(metAt, reachedAt);
}

INSTANTIATE_TEST_SUITE_P(Paces, ScrolledWallTest, ::testing::Values(0.013f, 0.06f, 0.11f, 0.35f));

// Two balls inside a zone; the zone's first begin acts on one of them from inside the call.
struct Reaction {
    const char* name;
    // Decides the expectations too. A reported target still hears its own begin, because that call
    // was already under way; the other ball must hear nothing at all.
    bool onReported;  // act on the ball the call names, else on the other ball
    std::function<void(Entity&)> act;
};

void PrintTo(const Reaction& c, std::ostream* out) { *out << c.name; }

class ReactionTest : public PhysicsFixture, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ReactionTest, ContactCallsMayRemoveOrSwitchOffShapes) {
    world.SetGravity({0.0f, 0.0f});
    auto& zone = Place("Zone", {0.0f, 0.0f});
    AddBox(zone, {4.0f, 4.0f}, true);
    auto& zoneEar = Listen(zone);
    // The balls are 1 apart with radius 0.25, so they do not touch each other, and what is heard
    // comes from the zone.
    Entity* balls[2] = {&Place("B1", {-0.5f, 0.0f}), &Place("B2", {0.5f, 0.0f})};
    for (Entity* ball : balls) {
        AddBody(*ball);
        AddCircle(*ball, 0.25f);
        Listen(*ball);
    }
    std::string t;  // the target's name, and the untouched ball's (a removed target is gone later)
    std::string u;
    zoneEar.onTriggerBegin = [&](const engine::TriggerContact& c) {
        // Acts on the first begin only. A begin for the second ball comes through here as well and
        // must not choose a new target.
        if (!t.empty()) return;
        Entity* reported = c.otherEntity;
        // Works from the ball actually named, so the test does not depend on which of the two is
        // reported first.
        Entity* other = reported == balls[0] ? balls[1] : balls[0];
        Entity* target = GetParam().onReported ? reported : other;
        t = target->Name();
        u = (target == balls[0] ? balls[1] : balls[0])->Name();
        GetParam().act(*target);
    };
    Step(3);
    ASSERT_FALSE(t.empty());

    EXPECT_EQ(Heard("stay " + t), Lines{}) << "nothing more about the target";
    EXPECT_EQ(Heard(t + ": trigger stay"), Lines{});
    EXPECT_EQ(Heard("end"), Lines{});
    // The begin falls in the first of the three steps, which leaves two stays for the untouched
    // ball.
    EXPECT_EQ(Heard("Zone: trigger stay " + u).size(), 2u) << "the rest still go out";
    EXPECT_EQ(Heard("Zone: trigger begin " + u).size(), 1u);
    if (GetParam().onReported) {
        EXPECT_EQ(Heard(t + ": trigger begin Zone").size(), 1u) << "a call that has begun reaches both sides";
    } else {
        EXPECT_EQ(Heard(t + ":"), Lines{}) << "a later call naming the target is skipped";
        EXPECT_EQ(Heard("Zone: trigger begin " + t), Lines{});
    }
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReactionTest,
                         ::testing::Values(Reaction{"RemoveTheReported", true, [](Entity& e) { e.Remove(); }},
                                           Reaction{"SwitchOffTheReportedShape", true,
                                                    [](Entity& e) { engine::FirstCollider(e)->SetEnabled(false); }},
                                           Reaction{"RemoveTheOther", false, [](Entity& e) { e.Remove(); }},
                                           Reaction{"SwitchOffTheOthersShape", false,
                                                    [](Entity& e) { engine::FirstCollider(e)->SetEnabled(false); }},
                                           Reaction{"DeactivateTheOther", false, [](Entity& e) { e.SetActive(false); }},
                                           Reaction{"RemoveTheOthersBody", false,
                                                    [](Entity& e) {
                                                        // The collider itself stays enabled here; switching
                                                        // off the body must be enough to silence its shape.
                                                        e.GetComponent<engine::RigidBody>()->SetEnabled(false);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands for a script that fails inside a contact call; the exception must not stop the step or
// the calls to others.
class Thrower : public engine::Component {
public:
    void OnTriggerBegin(const engine::TriggerContact&) override { throw std::runtime_error("boom"); }
};

TEST_F(ContactTest, AFailingContactHookIsLoggedAndTheOthersStillHear) {
    auto& zone = Place("Zone", {0.0f, 0.0f});
    AddBox(zone, {1.0f, 1.0f}, true);
    zone.AddComponent<Thrower>();
    Listen(zone);
    auto& ball = Place("Ball", {0.0f, 0.0f});
    AddBody(ball);
    AddCircle(ball, 0.25f);
    Listen(ball);
    // Has to exist before the step, since the failure is logged while the step runs.
    engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("Zone: OnTriggerBegin failed: boom"));
    // One begin for the journal beside the thrower on the zone, and one for the ball's.
    EXPECT_EQ(Heard("begin").size(), 2u);
}

// The same scene run twice hears the same calls in the same order.
TEST(ContactOrderTest, TheSameSceneHearsTheSameCallsInTheSameOrder) {
    // Sets up everything from nothing on each call, so no ids, caches or contacts carry over from
    // the first run to the second.
    const auto run = [] {
        std::vector<std::string> lines;
        // Declared before the engine that uses it, and therefore destroyed after it. The lines the
        // journals write to come first for the same reason.
        engine::PhysicsWorld world;
        engine::Engine engine;
        engine.AddSubsystem(world);
        engine.Provide<engine::PhysicsWorld>(&world);
        engine::Scene& scene = engine.Scenes().CreateScene("Pile");
        auto& ground = scene.CreateEntity("Ground");
        ground.AddComponent<engine::BoxCollider>().Size = {6.0f, 1.0f};
        ground.AddComponent<ContactJournal>(lines);
        for (int i = 0; i < 12; ++i) {
            auto& ball = scene.CreateEntity("Ball" + std::to_string(i));
            // Four columns 0.3 apart, each ball 0.6 higher than the one before: ball 5 starts at x
            // = -0.15, y = 4.0. Columns closer than the diameter of 0.5 make the balls strike and
            // roll off each other, which gives many contacts whose order could differ.
            ball.SetPosition({0.3f * static_cast<float>(i % 4) - 0.45f, 1.0f + 0.6f * static_cast<float>(i), 0.0f});
            ball.AddComponent<engine::RigidBody>();
            ball.AddComponent<engine::CircleCollider>().Radius = 0.25f;
            ball.AddComponent<ContactJournal>(lines);
            // Balls 0, 3, 6 and 9 get a second, wider circle as a trigger, so solid and trigger
            // calls are mixed in the sequence.
            if (i % 3 == 0) {
                auto& sensor = ball.AddComponent<engine::CircleCollider>();
                sensor.Radius = 0.4f;
                sensor.IsTrigger = true;
            }
        }
        for (int i = 0; i < 120; ++i) engine.RunFrame(0.02f);
        return lines;
    };
    const auto first = run();
    // Two empty or very short lists would match easily, so the scene has to prove busy first.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

}  // namespace
