#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/EdgeCollider.h"
#include "support/PhysicsFixture.h"

// The engine tests triggers against shapes on bodies that are not dynamic itself (Box2D makes no
// contacts between those). It only tests pairs again when a side has moved or changed, so these
// tests check that what it reports is what testing every pair at every step would report.

namespace {

using engine::BodyType;
using engine::Collider;
using engine::Entity;
using testing_support::PhysicsFixture;

using Pair = std::pair<const Collider*, const Collider*>;  // (the side that hears, the other)

// Keeps the trigger pairs its entity's own shapes are in, from the begin and end calls it hears,
// and the stays of the last step.
class OverlapLedger : public engine::Component {
public:
    OverlapLedger(std::set<Pair>& touching, std::set<Pair>& stays, std::set<Pair>& begun)
        : touching_(touching), stays_(stays), begun_(begun) {}

    void OnTriggerBegin(const engine::TriggerContact& c) override {
        if (!Mine(c)) return;
        EXPECT_TRUE(touching_.insert({c.self, c.other}).second) << "a second begin without an end";
        begun_.insert({c.self, c.other});
    }
    void OnTriggerStay(const engine::TriggerContact& c) override {
        if (!Mine(c)) return;
        EXPECT_TRUE(touching_.count({c.self, c.other})) << "a stay without a begin";
        stays_.insert({c.self, c.other});
    }
    void OnTriggerEnd(const engine::TriggerContact& c) override {
        if (!Mine(c)) return;
        EXPECT_EQ(touching_.erase({c.self, c.other}), 1u) << "an end without a begin";
    }

private:
    bool Mine(const engine::TriggerContact& c) const { return &c.self->GetEntity() == &GetEntity(); }
    std::set<Pair>& touching_;
    std::set<Pair>& stays_;
    std::set<Pair>& begun_;
};

// A shape is tested against others while it is in the world on a switched-on body that is not
// dynamic.
bool TakesPart(const Collider& c) {
    const b2Body* body = engine::PhysicsWorld::BodyOf(c);
    return c.IsAttached() && body && body->IsEnabled() && body->GetType() != b2_dynamicBody;
}

// Whether a piece of `trigger` overlaps a piece of `other`, trigger first, as Box2D tests it.
bool Overlaps(const Collider& trigger, const Collider& other) {
    const b2Body& a = *engine::PhysicsWorld::BodyOf(trigger);
    const b2Body& b = *engine::PhysicsWorld::BodyOf(other);
    for (const b2Fixture* fa = a.GetFixtureList(); fa; fa = fa->GetNext()) {
        if (engine::ColliderOf(const_cast<b2Fixture&>(*fa)) != &trigger) continue;
        for (const b2Fixture* fb = b.GetFixtureList(); fb; fb = fb->GetNext()) {
            if (engine::ColliderOf(const_cast<b2Fixture&>(*fb)) != &other) continue;
            for (int i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int j = 0; j < fb->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, a.GetTransform(), b.GetTransform()))
                        return true;
        }
    }
    return false;
}

// Every pair a full test of all pairs finds, seen from both sides.
std::set<Pair> EveryOverlap(const std::vector<Collider*>& shapes) {
    std::set<Pair> found;
    for (const Collider* a : shapes)
        for (const Collider* b : shapes) {
            if (a >= b || !TakesPart(*a) || !TakesPart(*b)) continue;
            if (engine::PhysicsWorld::BodyOf(*a) == engine::PhysicsWorld::BodyOf(*b)) continue;
            if ((a->IsTrigger && Overlaps(*a, *b)) || (b->IsTrigger && Overlaps(*b, *a))) {
                found.insert({a, b});
                found.insert({b, a});
            }
        }
    return found;
}

struct TriggerOverlapTest : PhysicsFixture {
    TriggerOverlapTest() { world.SetGravity({0.0f, 0.0f}); }

    std::set<Pair> touching;
    std::set<Pair> stays;
    std::set<Pair> begun;
    std::vector<Collider*> shapes;

    Entity& Shape(const std::string& name, engine::Vec2 at, int kind, bool trigger) {
        Entity& entity = Place(name, at);
        entity.AddComponent<OverlapLedger>(touching, stays, begun);
        switch (kind % 3) {
            case 0:
                shapes.push_back(&AddCircle(entity, 0.4f + 0.1f * static_cast<float>(kind % 4), trigger));
                break;
            case 1:
                shapes.push_back(&AddBox(entity, {0.6f + 0.2f * static_cast<float>(kind % 5), 0.5f}, trigger));
                break;
            default: {
                engine.BeginBuild();
                auto& edge = entity.AddComponent<engine::EdgeCollider>();
                edge.Points = {{-1.0f, 0.3f}, {-0.3f, -0.4f}, {0.4f, 0.2f}, {1.1f, -0.5f}};
                edge.IsTrigger = trigger;
                engine.EndBuild();
                shapes.push_back(&edge);
            }
        }
        return entity;
    }

    // Shapes a silent change took out of the world leave their pairs with no end call.
    void DropPairsOfShapesOutOfTheWorld() {
        std::erase_if(touching, [](const Pair& p) { return !TakesPart(*p.first) || !TakesPart(*p.second); });
    }

    // One step; afterwards what the shapes heard must be what a full test of every pair gives.
    void StepAndCompare(int step) {
        const std::set<Pair> before = touching;
        stays.clear();
        begun.clear();
        Step();
        ASSERT_EQ(touching, EveryOverlap(shapes)) << "after step " << step;
        std::set<Pair> expectedStays;
        for (const Pair& p : touching)
            if (before.count(p) && !begun.count(p)) expectedStays.insert(p);
        ASSERT_EQ(stays, expectedStays) << "stays in step " << step;
    }
};

// Scenery that scripts move, switch and rebuild in every way they can, among scenery that sits
// still: the calls heard match a full test of every pair at every step.
TEST_F(TriggerOverlapTest, ScriptedSceneryHearsWhatTestingEveryPairEveryStepWouldGive) {
    std::mt19937 random(7);
    const auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto spot = [&] { return static_cast<float>(roll(61)) * 0.1f - 3.0f; };
    std::vector<Entity*> entities;
    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < 30; ++i) {
        Entity& e = Shape("Shape" + std::to_string(i), {spot(), spot()}, i, i % 3 != 1);
        if (i % 4 == 0) bodies.push_back(&AddBody(e, i % 8 == 0 ? BodyType::Kinematic : BodyType::Static));
        entities.push_back(&e);
    }
    // A body carrying a shape on a child: the shape moves with the body's entity.
    Entity& carrier = Place("Carrier", {0.0f, 0.0f});
    bodies.push_back(&AddBody(carrier, BodyType::Kinematic));
    Entity& carried = Shape("Carried", {0.5f, 0.0f}, 1, true);
    carried.SetParent(&carrier);
    entities.push_back(&carrier);

    int begins = 0;
    std::size_t mostAtOnce = 0;
    for (int step = 0; step < 600; ++step) {
        const int changes = roll(4);
        for (int k = 0; k < changes; ++k) {
            Entity& e = *entities[static_cast<std::size_t>(roll(static_cast<int>(entities.size())))];
            switch (roll(9)) {
                case 0:
                case 1:
                case 2:  // a small move, within Box2D's margins
                    e.TranslateWorld(
                        {0.03f * static_cast<float>(roll(5) - 2), 0.02f * static_cast<float>(roll(3) - 1), 0.0f});
                    break;
                case 3:  // a jump
                    e.SetPosition({spot(), spot(), 0.0f});
                    break;
                case 4:
                    e.SetRotation(engine::EulerDegrees(0.0f, 0.0f, static_cast<float>(roll(360))));
                    break;
                case 5:
                    if (Collider* c = e.GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
                    break;
                case 6:
                    e.SetActive(!e.ActiveSelf());
                    break;
                case 7:  // built again: its pairs end silently and begin afresh
                    if (Collider* c = e.GetComponent<Collider>()) {
                        c->Rebuild();
                        std::erase_if(touching, [c](const Pair& p) { return p.first == c || p.second == c; });
                    }
                    break;
                default: {
                    engine::RigidBody& body = *bodies[static_cast<std::size_t>(roll(static_cast<int>(bodies.size())))];
                    switch (roll(3)) {
                        case 0:
                            body.SetEnabled(!body.Enabled());
                            break;
                        case 1:
                            body.SetType(body.Type == BodyType::Static ? BodyType::Kinematic : BodyType::Static);
                            break;
                        default:
                            if (body.Type == BodyType::Kinematic && body.IsSimulated())
                                body.SetVelocity({static_cast<float>(roll(5) - 2), static_cast<float>(roll(3) - 1)});
                    }
                }
            }
            DropPairsOfShapesOutOfTheWorld();
        }
        StepAndCompare(step);
        if (HasFatalFailure()) return;
        begins += static_cast<int>(begun.size());
        mostAtOnce = std::max(mostAtOnce, touching.size());
    }
    EXPECT_GT(begins, 200) << "the scene should keep making and breaking overlaps";
}

// Scenery that scrolls together (the physics world carries it in one move) past shapes that stay
// put or go their own way, some pieces now and then pushed off the common move or jumped back:
// the calls heard still match a full test of every pair at every step.
TEST_F(TriggerOverlapTest, SceneryScrolledTogetherHearsWhatTestingEveryPairEveryStepWouldGive) {
    std::mt19937 random(11);
    const auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Entity& scenery = Place("Scenery", {4.0f, 0.0f});
    std::vector<Entity*> pieces;
    for (int i = 0; i < 14; ++i) {
        // Mostly edge chains (three pieces each in the broad phase), some of them triggers.
        Entity& e = Shape("Piece" + std::to_string(i), {4.0f + 0.7f * static_cast<float>(i % 7), i < 7 ? -1.0f : 1.0f},
                          i % 5 == 0 ? 0 : 2, i % 3 == 0);
        e.SetParent(&scenery);
        pieces.push_back(&e);
    }
    std::vector<Entity*> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(&Shape("Fixed" + std::to_string(i), {-1.5f + 0.6f * i, 0.0f}, i, i % 2 == 0));
    Entity& swimmer = Shape("Wanderer", {0.0f, 2.0f}, 1, true);

    int begins = 0;
    for (int step = 0; step < 500; ++step) {
        scenery.TranslateWorld({-0.07f, 0.0f, 0.0f});
        if (scenery.Position().x < -6.0f) scenery.SetPosition({4.0f, 0.0f, 0.0f});  // the next stretch of cave
        swimmer.TranslateWorld(
            {0.02f * static_cast<float>(roll(5) - 2), 0.03f * static_cast<float>(roll(3) - 1), 0.0f});
        switch (roll(12)) {
            case 0:  // one piece off the common move
                pieces[static_cast<std::size_t>(roll(14))]->TranslateWorld({0.0f, 0.05f, 0.0f});
                break;
            case 1:
                pieces[static_cast<std::size_t>(roll(14))]->SetRotation(
                    engine::EulerDegrees(0.0f, 0.0f, static_cast<float>(roll(360))));
                break;
            case 2: {
                Entity& e = *others[static_cast<std::size_t>(roll(6))];
                e.SetActive(!e.ActiveSelf());
                DropPairsOfShapesOutOfTheWorld();
                break;
            }
            default:
                break;
        }
        StepAndCompare(step);
        if (HasFatalFailure()) return;
        begins += static_cast<int>(begun.size());
    }
    EXPECT_GT(begins, 100) << "the scenery should keep meeting the shapes it passes";
}

// A zone and the scenery inside it that both stay put go on hearing stays while other things
// move, and hear the end when the scenery is finally moved out.
TEST_F(TriggerOverlapTest, PairsThatStayPutKeepHearingStaysUntilASideMoves) {
    Entity& zone = Shape("Zone", {0.0f, 0.0f}, 1, true);
    Entity& rock = Shape("Rock", {0.2f, 0.0f}, 0, false);
    Entity& fish = Shape("Fish", {-3.0f, 0.0f}, 0, true);
    for (int step = 0; step < 60; ++step) {
        fish.TranslateWorld({0.1f, 0.0f, 0.0f});
        StepAndCompare(step);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(touching.count({zone.GetComponent<Collider>(), rock.GetComponent<Collider>()}));
    EXPECT_TRUE(stays.count({zone.GetComponent<Collider>(), rock.GetComponent<Collider>()}));
    rock.SetPosition({5.0f, 0.0f, 0.0f});
    StepAndCompare(60);
    EXPECT_FALSE(touching.count({zone.GetComponent<Collider>(), rock.GetComponent<Collider>()}));
}

// A body switched off and on again where it was, or turned from kinematic to static, has not
// moved; its shapes still begin afresh after the switch, and keep their overlaps through the turn.
TEST_F(TriggerOverlapTest, ABodySwitchedBackOnInPlaceBeginsAfresh) {
    Entity& zone = Shape("Zone", {0.0f, 0.0f}, 1, true);
    Entity& crate = Shape("Crate", {0.3f, 0.0f}, 1, false);
    engine::RigidBody& body = AddBody(crate, BodyType::Kinematic);
    StepAndCompare(0);
    const Pair heard{zone.GetComponent<Collider>(), crate.GetComponent<Collider>()};
    ASSERT_TRUE(touching.count(heard));
    body.SetEnabled(false);
    DropPairsOfShapesOutOfTheWorld();
    StepAndCompare(1);
    body.SetEnabled(true);
    StepAndCompare(2);
    EXPECT_TRUE(begun.count(heard));
    body.SetType(BodyType::Static);
    StepAndCompare(3);
    EXPECT_TRUE(stays.count(heard));
}

// A body that turns dynamic inside a zone hands the pair over to Box2D's own contacts: no end and
// no second begin, and one end when it leaves.
TEST_F(TriggerOverlapTest, ABodyTurnedDynamicInAZoneEndsOnceWhenItLeaves) {
    Entity& zone = Shape("Zone", {0.0f, 0.0f}, 1, true);
    Entity& crate = Shape("Crate", {0.3f, 0.0f}, 1, false);
    engine::RigidBody& body = AddBody(crate, BodyType::Kinematic);
    Step();
    const Pair heard{zone.GetComponent<Collider>(), crate.GetComponent<Collider>()};
    ASSERT_TRUE(touching.count(heard));
    body.SetType(BodyType::Dynamic);
    Step(5);
    EXPECT_TRUE(touching.count(heard));
    EXPECT_TRUE(stays.count(heard));
    crate.SetPosition({4.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_FALSE(touching.count(heard));
}

}  // namespace
