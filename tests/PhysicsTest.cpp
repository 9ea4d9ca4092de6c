/*
 * Checks how physics components drive Box2D and how Box2D's results come back to entities: forces
 * and mass, placement in both directions, the fixtures each collider kind builds, rejected shapes,
 * and changes to bodies over time. Most cases place entities in the fixture's world, add a body
 * and colliders, step by a fixed 0.02 seconds, and then compare the component, the entity and the
 * underlying b2Body. Parameterised cases carry their expected values worked out by hand, so a
 * change to a scale, offset or step means working them out again. Settings that shape a component
 * are written between BeginBuild and EndBuild. The last two cases build their own engine, because
 * they need the world absent or destroyed early.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::BodyType;
using engine::Entity;
using engine::PhysicsWorld;
using engine::Vec2;
using engine::Vec3;
using testing_support::PhysicsFixture;

constexpr float kPi = 3.14159265f;

class BodyTest : public PhysicsFixture {};

// The tolerance holds for each axis on its own, not for the distance between the points, and the
// same text labels both checks.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// --- forces, impulses, mass -------------------------------------------------------------------

struct Push {
    float mass;
    // The first two cases differ in radius alone, 0.5 against 3, and must give the same
    // velocities, which shows that area has no part in the mass.
    float radius;
    Vec2 force;
    Vec2 impulse;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the same namespace as
// its type. Without it a failing case would be shown as raw bytes.
void PrintTo(const Push& p, std::ostream* out) { *out << "mass " << p.mass << " radius " << p.radius; }

class PushTest : public PhysicsFixture, public ::testing::WithParamInterface<Push> {};

// For the first case, force 10 on mass 2 over 0.02 seconds gives 10 / 2 * 0.02 = 0.1. The impulse
// of 3 then adds 3 / 2 = 1.5 with no time factor, so the velocity ends at 1.6.
TEST_P(PushTest, ForceActsForOneStepAndImpulseAtOnceByTheSetMass) {
    world.SetGravity({0.0f, 0.0f});
    const Push p = GetParam();
    auto& ball = Place("Ball", {0.0f, 0.0f});
    auto& body = AddBody(ball, BodyType::Dynamic, p.mass);
    AddCircle(ball, p.radius);
    // The masses are read after the circle is added, since Box2D can work out a body's mass afresh
    // from its fixtures' densities when one joins. The set mass has to survive that.
    EXPECT_FLOAT_EQ(body.Mass(), p.mass);
    EXPECT_FLOAT_EQ(PhysicsWorld::BodyOf(body)->GetMass(), p.mass) << "the setting, not the shape's area";

    // Each call gives half the force, so a call that replaced the earlier one would leave half the
    // expected velocity.
    body.AddForce(0.5f * p.force);
    body.AddForce(0.5f * p.force);  // forces before one step add up
    Step();
    const Vec2 afterForce = p.force / p.mass * PhysicsFixture::kStep;
    ExpectNear(body.Velocity(), afterForce, 1e-5f, "after the pushed step");
    Step();
    ExpectNear(body.Velocity(), afterForce, 1e-5f, "the force is gone after its step");

    // No step follows the impulse: the velocity read back must already include it.
    body.AddImpulse(p.impulse);
    ExpectNear(body.Velocity(), afterForce + p.impulse / p.mass, 1e-5f, "an impulse acts at once");
}

INSTANTIATE_TEST_SUITE_P(Masses, PushTest,
                         ::testing::Values(Push{2.0f, 0.5f, {10.0f, 0.0f}, {3.0f, 0.0f}},
                                           Push{2.0f, 3.0f, {10.0f, 0.0f}, {3.0f, 0.0f}},
                                           Push{0.5f, 0.1f, {0.0f, -4.0f}, {1.0f, 1.0f}}));

struct Drift {
    const char* name;
    float gravityScale;
    float damping;
    Vec2 start;
    // With gravity at -10 and a step of 0.02, scale 1 gives -0.2 and scale 2 gives -0.4. Box2D
    // damps by dividing by 1 + step * damping, so damping 5 turns 1 into 1 / (1 + 0.02 * 5) = 1 /
    // 1.1.
    Vec2 afterOneStep;
};

void PrintTo(const Drift& d, std::ostream* out) { *out << d.name; }

class DriftTest : public PhysicsFixture, public ::testing::WithParamInterface<Drift> {};

TEST_P(DriftTest, GravityScaleAndDampingShapeTheVelocity) {
    world.SetGravity({0.0f, -10.0f});
    auto& ball = Place("Ball", {0.0f, 0.0f});
    engine.BeginBuild();
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.GravityScale = GetParam().gravityScale;
    body.LinearDamping = GetParam().damping;
    ball.AddComponent<engine::CircleCollider>();
    engine.EndBuild();
    // The start velocity goes in after EndBuild, when the body exists with its settings, and
    // before the single step that is measured.
    body.SetVelocity(GetParam().start);
    Step();
    ExpectNear(body.Velocity(), GetParam().afterOneStep, 1e-5f, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Settings, DriftTest,
                         ::testing::Values(Drift{"FullGravity", 1.0f, 0.0f, {0.0f, 0.0f}, {0.0f, -0.2f}},
                                           Drift{"NoGravity", 0.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
                                           Drift{"DoubleGravity", 2.0f, 0.0f, {0.0f, 0.0f}, {0.0f, -0.4f}},
                                           Drift{"Damped", 0.0f, 5.0f, {1.0f, 0.0f}, {1.0f / 1.1f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box2D treats a kinematic body as having no mass and recomputes mass from the fixtures when the
// type changes, so the set 4.0 must be put back after SetType. One step of gravity then gives -10
// * 0.02 = -0.2.
TEST_F(BodyTest, ChangingTheBodyTypeKeepsTheSetMass) {
    world.SetGravity({0.0f, -10.0f});
    auto& crate = Place("Crate", {0.0f, 0.0f});
    auto& body = AddBody(crate, BodyType::Kinematic, 4.0f);
    AddBox(crate, {2.0f, 2.0f});
    Step();
    EXPECT_EQ(body.Velocity(), Vec2(0.0f)) << "gravity leaves a kinematic body alone";
    body.SetType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(PhysicsWorld::BodyOf(body)->GetMass(), 4.0f);
    Step();
    EXPECT_NEAR(body.Velocity().y, -0.2f, 1e-5f);
}

// --- placement --------------------------------------------------------------------------------

struct Depth {
    const char* name;
    bool underScaledParent;
};

void PrintTo(const Depth& d, std::ostream* out) { *out << d.name; }

class DepthTest : public PhysicsFixture, public ::testing::WithParamInterface<Depth> {};

// Box2D knows only x and y, so z must come from the entity. Under the scaled parent the ball's
// local z is (-3 - 2) / 2 = -2.5, and writing a world position into local space, or dropping z,
// would break the checks.
TEST_P(DepthTest, WriteBackMovesXAndYAndKeepsDepth) {
    Entity* parent = nullptr;
    if (GetParam().underScaledParent) {
        parent = &Place("Layer", {10.0f, 0.0f});
        parent->SetPosition({10.0f, 0.0f, 2.0f});
        parent->SetLocalScale({2.0f, 2.0f, 2.0f});
    }
    auto& ball = Place("Ball", {0.0f, 0.0f}, parent);
    ball.SetPosition({10.0f, 5.0f, -3.0f});
    AddBody(ball);
    AddCircle(ball, 0.25f);
    // Gravity is left as the fixture has it. It has to pull the ball down by more than 0.1 in ten
    // steps for the check on y to hold.
    Step(10);
    const Vec3 at = ball.Position();
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_LT(at.y, 4.9f) << "it fell";
    EXPECT_NEAR(at.z, -3.0f, 1e-5f);
    // The body lives in world units, so its position is compared with the entity's world position
    // and not with the local one under the parent.
    ExpectNear(engine::FromB2(PhysicsWorld::BodyOf(*engine::FirstCollider(ball))->GetPosition()), Vec2(at), 1e-4f,
               "the body and the entity agree");
}

INSTANTIATE_TEST_SUITE_P(Parents, DepthTest,
                         ::testing::Values(Depth{"TopLevel", false}, Depth{"UnderScaledParent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandMove {
    const char* name;
    // Gives the entity its body, or none, before the box is added. With none, the box collider
    // gets a static body of its own, which must follow the entity in the same way.
    std::function<void(PhysicsFixture&, Entity&)> make;
};

void PrintTo(const HandMove& m, std::ostream* out) { *out << m.name; }

class HandMoveTest : public PhysicsFixture, public ::testing::WithParamInterface<HandMove> {};

// Position flows both ways: hand moves go to the body, and the body's motion comes back to the
// entity. The move made between the two steps must reach the body before any write-back, or the
// entity would snap back to the origin.
TEST_P(HandMoveTest, MovingTheEntityByHandMovesItsBody) {
    // Without gravity nothing else moves the dynamic body, so it should stay exactly where the
    // hand move put it.
    world.SetGravity({0.0f, 0.0f});
    auto& thing = Place("Thing", {0.0f, 0.0f});
    GetParam().make(*this, thing);
    AddBox(thing, {1.0f, 1.0f});
    Step();
    thing.SetPosition({3.0f, 2.0f, 7.0f});
    thing.SetRotation(engine::EulerDegrees(0.0f, 0.0f, 30.0f));
    Step();

    const b2Body& body = *PhysicsWorld::BodyOf(*engine::FirstCollider(thing));
    ExpectNear(engine::FromB2(body.GetPosition()), {3.0f, 2.0f}, 1e-4f, "body position");
    // The 30 degrees set above are kPi / 6 in the radians that Box2D uses.
    EXPECT_NEAR(body.GetAngle(), kPi / 6.0f, 1e-4f);
    EXPECT_NEAR(thing.Position().x, 3.0f, 1e-4f) << "not pulled back to where the body was";
    EXPECT_FLOAT_EQ(thing.Position().z, 7.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HandMoveTest,
    ::testing::Values(HandMove{"Dynamic", [](PhysicsFixture& f, Entity& e) { f.AddBody(e, BodyType::Dynamic); }},
                      HandMove{"Kinematic", [](PhysicsFixture& f, Entity& e) { f.AddBody(e, BodyType::Kinematic); }},
                      HandMove{"Static", [](PhysicsFixture& f, Entity& e) { f.AddBody(e, BodyType::Static); }},
                      HandMove{"NoBody", [](PhysicsFixture&, Entity&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Spin {
    const char* name;
    bool fixedRotation;
    bool facingLeft;  // turned 180 degrees about y, as a sprite facing the other way
};

void PrintTo(const Spin& s, std::ostream* out) { *out << s.name; }

class SpinTest : public PhysicsFixture, public ::testing::WithParamInterface<Spin> {};

// The body has one angle while the entity has a full rotation, so write-back must change the turn
// about z and leave the half turn about y alone.
TEST_P(SpinTest, TheBodysTurnIsWrittenAboutZUnlessRotationIsFixed) {
    world.SetGravity({0.0f, 0.0f});
    auto& crate = Place("Crate", {0.0f, 0.0f});
    if (GetParam().facingLeft) crate.SetRotation(engine::EulerDegrees(0.0f, 180.0f, 0.0f));
    engine.BeginBuild();
    auto& body = crate.AddComponent<engine::RigidBody>();
    body.FixedRotation = GetParam().fixedRotation;
    crate.AddComponent<engine::BoxCollider>();
    engine.EndBuild();
    b2Body& b2 = *PhysicsWorld::BodyOf(body);
    // An upward impulse of 1 applied 0.5 to the right of the centre gives an angular impulse of
    // 0.5 * 1, counterclockwise. The last argument wakes the body if it sleeps.
    b2.ApplyLinearImpulse({0.0f, 1.0f}, {0.5f, 0.0f}, true);  // off centre: it would spin
    Step(10);

    const float expected = GetParam().fixedRotation ? 0.0f : b2.GetAngle();
    // Makes sure the free cases really turned; otherwise the comparison below could pass with both
    // angles at zero.
    if (!GetParam().fixedRotation) {
        EXPECT_GT(b2.GetAngle(), 0.1f);
    }
    EXPECT_NEAR(engine::ZAngle(crate.Rotation()), expected, 1e-4f);
    // A turn about z leaves the z part of the forward direction unchanged, so its sign shows the
    // facing alone: 1 as placed, -1 after the half turn about y.
    EXPECT_NEAR((crate.Rotation() * engine::kForward).z, GetParam().facingLeft ? -1.0f : 1.0f, 1e-4f)
        << "the facing is kept";
}

INSTANTIATE_TEST_SUITE_P(Turns, SpinTest,
                         ::testing::Values(Spin{"Free", false, false}, Spin{"Fixed", true, false},
                                           Spin{"FreeFacingLeft", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- shapes -----------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    // Builds the entity and its collider inside the given fixture's world and returns the
    // collider, which lives on there. The corners below are world bounds over all of its fixtures.
    std::function<engine::Collider&(PhysicsFixture&)> make;
    int fixtures;
    Vec2 low;
    Vec2 high;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class ShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

// No step is run, so the bounds are those the fixtures got when they were created.
TEST_P(ShapeTest, ShapesAreBuiltScaledTurnedAndPlacedOnTheirBody) {
    engine::Collider& collider = GetParam().make(*this);
    b2Body* body = PhysicsWorld::BodyOf(collider);
    ASSERT_NE(body, nullptr);
    int fixtures = 0;
    b2AABB box{{0.0f, 0.0f}, {0.0f, 0.0f}};
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // A body can carry fixtures of several colliders, so those that belong to another one are
        // left out of the count and the bounds.
        if (engine::ColliderOf(*f) != &collider) continue;
        // The first fixture replaces the zero box instead of being merged with it. Merging would
        // drag the origin into the bounds: PolygonWithOffset would start at x = 0 instead of 2.
        box = fixtures++ == 0 ? f->GetAABB(0)
                              : b2AABB{b2Min(box.lowerBound, f->GetAABB(0).lowerBound),
                                       b2Max(box.upperBound, f->GetAABB(0).upperBound)};
    }
    EXPECT_EQ(fixtures, GetParam().fixtures);
    // Polygons and edges carry Box2D's thin skin (0.01) in their bounds.
    ExpectNear(engine::FromB2(box.lowerBound), GetParam().low, 0.015f, "lower corner");
    ExpectNear(engine::FromB2(box.upperBound), GetParam().high, 0.015f, "upper corner");
}

// Callers must name Shape, as it can't be deduced from a lambda passed as a std::function. The
// setter runs inside the build bracket, after scale and rotation are in place, so the shape is
// built once from its final values.
template <class Shape>
Shape& Build(PhysicsFixture& f, Vec3 scale, std::function<void(Shape&)> set, Vec3 degrees = Vec3(0.0f)) {
    Entity& e = f.Place("Shape", {0.0f, 0.0f});
    e.SetLocalScale(scale);
    e.SetRotation(engine::EulerDegrees(degrees));
    f.engine.BeginBuild();
    Shape& shape = e.AddComponent<Shape>();
    set(shape);
    f.engine.EndBuild();
    return shape;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeTest,
    ::testing::Values(
        ShapeCase{"BoxScaledWithOffset",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // The offset scales with the entity: the centre is at 0.5 * 2 = 1 and the
                      // half width is 0.5 * 2 = 1, so x runs from 0 to 2.
                      return Build<engine::BoxCollider>(f, {2, 3, 1}, [](auto& s) { s.Offset = {0.5f, 0.0f}; });
                  },
                  1,
                  {0.0f, -1.5f},
                  {2.0f, 1.5f}},
        ShapeCase{"BoxMirrored",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // A negative scale moves the offset to -1 but must not turn the box inside
                      // out: its half width stays 0.5, giving -1.5 to -0.5.
                      return Build<engine::BoxCollider>(f, {-1, 1, 1}, [](auto& s) { s.Offset = {1.0f, 0.0f}; });
                  },
                  1,
                  {-1.5f, -0.5f},
                  {-0.5f, 0.5f}},
        ShapeCase{
            "BoxFacingLeft",
            [](PhysicsFixture& f) -> engine::Collider& {
                // The half turn about y sends the offset from 1 to -1, so the bounds match those
                // of the mirrored box although the scale is positive.
                return Build<engine::BoxCollider>(f, {1, 1, 1}, [](auto& s) { s.Offset = {1.0f, 0.0f}; }, {0, 180, 0});
            },
            1,
            {-1.5f, -0.5f},
            {-0.5f, 0.5f}},
        ShapeCase{
            "BoxTurned",
            [](PhysicsFixture& f) -> engine::Collider& {
                return Build<engine::BoxCollider>(f, {1, 1, 1}, [](auto& s) { s.Size = {2.0f, 0.5f}; }, {0, 0, 90});
            },
            1,
            {-0.25f, -1.0f},
            {0.25f, 1.0f}},
        ShapeCase{"CircleUnevenScale",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // A circle can't become an ellipse, so the larger of the two scales is used:
                      // 0.5 * 3 = 1.5 on both axes.
                      return Build<engine::CircleCollider>(f, {2, 3, 1}, [](auto&) {});
                  },
                  1,
                  {-1.5f, -1.5f},
                  {1.5f, 1.5f}},
        ShapeCase{"CapsuleUpright",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // Size is square until the scale makes it 2 by 3. Three fixtures here,
                      // against one for CapsuleAsWideAsLong, show that the form is chosen after
                      // scaling.
                      return Build<engine::CapsuleCollider>(f, {2, 3, 1}, [](auto& s) { s.Size = {1.0f, 1.0f}; });
                  },
                  3,
                  {-1.0f, -1.5f},
                  {1.0f, 1.5f}},
        ShapeCase{"CapsuleLying",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      return Build<engine::CapsuleCollider>(f, {1, 1, 1}, [](auto& s) { s.Size = {2.0f, 0.5f}; });
                  },
                  3,
                  {-1.0f, -0.25f},
                  {1.0f, 0.25f}},
        ShapeCase{"CapsuleAsWideAsLong",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      return Build<engine::CapsuleCollider>(f, {1, 1, 1}, [](auto& s) { s.Size = {1.0f, 1.0f}; });
                  },
                  1,
                  {-0.5f, -0.5f},
                  {0.5f, 0.5f}},
        ShapeCase{"PolygonWithOffset",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // The offset is added before scaling: x runs from (0 + 1) * 2 = 2 to (1 + 1)
                      // * 2 = 4.
                      return Build<engine::PolygonCollider>(f, {2, 2, 1}, [](auto& s) {
                          s.Points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
                          s.Offset = {1.0f, 0.0f};
                      });
                  },
                  1,
                  {2.0f, 0.0f},
                  {4.0f, 2.0f}},
        ShapeCase{"EdgeChain",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // Three points make two edges, since the chain stays open. The y scale of 2
                      // lifts the middle point to 2.
                      return Build<engine::EdgeCollider>(f, {1, 2, 1}, [](auto& s) {
                          s.Points = {{-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
                      });
                  },
                  2,
                  {-1.0f, 0.0f},
                  {1.0f, 2.0f}},
        ShapeCase{"ChildOfATurnedBody",
                  [](PhysicsFixture& f) -> engine::Collider& {
                      // The quarter turn carries the fin's local (1, 0) to (0, 1), so its centre
                      // is at (5, 1) in the world, and the radius of 0.25 gives the corners below.
                      Entity& swimmer = f.Place("Swimmer", {5.0f, 0.0f});
                      swimmer.SetRotation(engine::EulerDegrees(0.0f, 0.0f, 90.0f));
                      f.AddBody(swimmer, BodyType::Static);
                      Entity& fin = f.Place("Fin", {0.0f, 0.0f}, &swimmer);
                      fin.SetLocalPosition({1.0f, 0.0f, 0.0f});
                      return f.AddCircle(fin, 0.25f);
                  },
                  1,
                  {4.75f, 0.75f},
                  {5.25f, 1.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointsCase {
    const char* name;
    std::vector<Vec2> points;
    std::string problem;  // a fragment of the message; empty when the points are fine
};

void PrintTo(const PointsCase& c, std::ostream* out) { *out << c.name; }

class PolygonPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PolygonPointsTest, PolygonPointsAreChecked) {
    const std::string problem = engine::PolygonCollider::CheckPoints(GetParam().points);
    // The empty case needs its own exact check: searching for an empty fragment succeeds in any
    // string, so a wrongly reported problem would pass.
    if (GetParam().problem.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
    }
}

// Gives corners on the unit circle, counterclockwise from (1, 0). The first corner is not repeated
// at the end, as a repeated point would be refused as too close.
std::vector<Vec2> RegularPolygon(int corners) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({std::cos(a), std::sin(a)});
    }
    return points;
}

// Each bad list fails for one reason: RepeatedCorner has enough points, OnALine keeps them a full
// unit apart, and Arrow encloses an area but has a notch at (1, 0.5). Both windings of the square
// are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonPointsTest,
    ::testing::Values(PointsCase{"None", {}, "needs 3 to 8 points, has 0"},
                      PointsCase{"Two", {{0, 0}, {1, 0}}, "has 2"}, PointsCase{"Nine", RegularPolygon(9), "has 9"},
                      PointsCase{"EightIsFine", RegularPolygon(8), ""},
                      PointsCase{"SquareCounterClockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
                      PointsCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, ""},
                      PointsCase{"RepeatedCorner", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "too close together"},
                      PointsCase{"OnALine", {{0, 0}, {1, 0}, {2, 0}}, "no area"},
                      PointsCase{"Arrow", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 1}, {0, 1}}, "not make a convex"},
                      PointsCase{"Star",
                                 [] {
                                     // Taking every second corner draws a five-pointed star. It
                                     // turns the same way at each corner, so a check of turn
                                     // direction alone would accept it, although its sides cross.
                                     auto five = RegularPolygon(5);
                                     return std::vector<Vec2>{five[0], five[2], five[4], five[1], five[3]};
                                 }(),
                                 "not make a convex"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgePointsTest, EdgePointsAreChecked) {
    EXPECT_NE(engine::EdgeCollider::CheckPoints(std::vector<Vec2>{{0, 0}}).find("at least 2"), std::string::npos);
    EXPECT_NE(engine::EdgeCollider::CheckPoints(std::vector<Vec2>{{0, 0}, {0, 0}}).find("too close"),
              std::string::npos);
    EXPECT_EQ(engine::EdgeCollider::CheckPoints(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}}), "");
}

TEST_F(BodyTest, ABadShapeIsLoggedWithItsEntityAndBuildsNothing) {
    // The capture has to exist before the shapes are built, as the messages are looked for right
    // after EndBuild with no step between.
    engine::LogCapture log;
    auto& wall = Place("Wall", {0.0f, 0.0f});
    engine.BeginBuild();
    wall.AddComponent<engine::PolygonCollider>().Points = {{0, 0}, {1, 0}, {2, 0}};
    wall.AddComponent<engine::BoxCollider>().Size = {0.0f, 1.0f};
    engine.EndBuild();
    EXPECT_TRUE(log.Contains("Wall: PolygonCollider Points: the points enclose no area"));
    EXPECT_TRUE(log.Contains("Wall: BoxCollider Size must be above zero"));
    auto& edgeOn = Place("EdgeOn", {0.0f, 0.0f});
    // A quarter turn about x lays the box's height along z, so its outline in the x-y plane has no
    // height left.
    edgeOn.SetRotation(engine::EulerDegrees(90.0f, 0.0f, 0.0f));
    AddBox(edgeOn, {1.0f, 1.0f});
    EXPECT_TRUE(log.Contains("EdgeOn: shape skipped, its entity is turned edge-on"));
    // A refused shape still has a body, which is why BodyOf can be dereferenced here, but that
    // body must hold no fixtures.
    for (Entity* e : {&wall, &edgeOn})
        for (engine::Collider* c : e->GetComponents<engine::Collider>())
            EXPECT_EQ(PhysicsWorld::BodyOf(*c)->GetFixtureList(), nullptr) << e->Name();
}

class EdgeSideTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

// The ball starts 1 unit away and gravity pulls it toward the line. It comes to rest at its radius
// plus the edge's skin, 0.25 + 0.01 = 0.26, on the side it came from.
TEST_P(EdgeSideTest, AnEdgeStopsShapesFromEitherSide) {
    const float side = GetParam();  // +1: falling onto it from above; -1: rising into it from below
    world.SetGravity({0.0f, -10.0f * side});
    auto& line = Place("Line", {0.0f, 0.0f});
    engine.BeginBuild();
    line.AddComponent<engine::EdgeCollider>().Points = {{-5.0f, 0.0f}, {5.0f, 0.0f}};
    engine.EndBuild();
    auto& ball = Place("Ball", {0.0f, side});
    AddBody(ball);
    AddCircle(ball, 0.25f);
    Step(60);
    EXPECT_NEAR(ball.Position().y, side * 0.26f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sides, EdgeSideTest, ::testing::Values(1.0f, -1.0f));

// --- bodies and their shapes over time --------------------------------------------------------

TEST_F(BodyTest, ShapesJoinTheNearestBodyAboveThemAndLeaveItWhenItGoes) {
    auto& swimmer = Place("Swimmer", {5.0f, 0.0f});
    swimmer.SetRotation(engine::EulerDegrees(0.0f, 0.0f, 90.0f));
    auto& fin = Place("Fin", {0.0f, 0.0f}, &swimmer);
    fin.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The shape comes before the body on purpose: it starts on its own static body and has to move
    // over when a body appears above it.
    auto& finShape = AddCircle(fin, 0.25f);
    EXPECT_EQ(finShape.AttachedBody(), nullptr) << "no body above yet: a static body of its own";
    EXPECT_EQ(world.Box2D().GetBodyCount(), 1);

    auto& body = AddBody(swimmer, BodyType::Dynamic, 3.0f);
    EXPECT_EQ(finShape.AttachedBody(), &body);
    EXPECT_EQ(PhysicsWorld::BodyOf(finShape), PhysicsWorld::BodyOf(body));
    EXPECT_EQ(world.Box2D().GetBodyCount(), 1) << "its own static body is gone";
    // The cast holds because the fin's circle is the one fixture on the body at this point; the
    // swimmer's box is added later. The centre is in body space, so it stays (1, 0) although the
    // swimmer is turned by 90 degrees.
    const auto& circle = *static_cast<const b2CircleShape*>(PhysicsWorld::BodyOf(body)->GetFixtureList()->GetShape());
    ExpectNear(engine::FromB2(circle.m_p), {1.0f, 0.0f}, 1e-5f, "where the fin sits on the body");
    AddBox(swimmer, {1.0f, 2.0f});
    EXPECT_FLOAT_EQ(PhysicsWorld::BodyOf(body)->GetMass(), 3.0f) << "more shapes, same mass";

    body.Remove();
    // The step comes before the checks so that the shapes have been given new bodies once theirs
    // is removed.
    Step();
    EXPECT_EQ(finShape.AttachedBody(), nullptr);
    ASSERT_NE(PhysicsWorld::BodyOf(finShape), nullptr);
    EXPECT_EQ(PhysicsWorld::BodyOf(finShape)->GetType(), b2_staticBody);
    EXPECT_EQ(world.Box2D().GetBodyCount(), 2) << "the fin and the swimmer's box each on a static body";
}

TEST_F(BodyTest, ADeactivatedBodyStopsAndResumesWhereItWas) {
    world.SetGravity({0.0f, -10.0f});
    auto& ball = Place("Ball", {0.0f, 0.0f});
    auto& body = AddBody(ball);
    AddCircle(ball, 0.5f);
    Step(5);
    ball.SetActive(false);
    EXPECT_FALSE(body.IsSimulated());
    // Taken after deactivation, so the five steps that follow must leave the height unchanged, and
    // the one step after reactivation must take the ball below it.
    const float heldAt = ball.Position().y;
    Step(5);
    EXPECT_FLOAT_EQ(ball.Position().y, heldAt);
    ball.SetActive(true);
    EXPECT_TRUE(body.IsSimulated());
    Step();
    EXPECT_LT(ball.Position().y, heldAt);
}

TEST(PhysicsWithoutWorldTest, ComponentsWithoutAWorldSayHowToProvideOne) {
    engine::LogCapture log;
    // A bare engine with no world provided. The components must report this by entity name and
    // still get through a frame without one.
    engine::Engine engine;
    auto& ball = engine.Scenes().CreateScene("Bare").CreateEntity("Ball");
    auto& body = ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::CircleCollider>();
    body.AddForce({1.0f, 0.0f});
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.Contains("Ball: RigidBody has no physics world; call engine.Provide<PhysicsWorld>"));
    EXPECT_TRUE(log.Contains("Ball: collider has no physics world"));
    EXPECT_TRUE(log.Contains("Ball: RigidBody AddForce needs a simulated body"));
}

TEST(PhysicsWorldLifetimeTest, AWorldDestroyedFirstLeavesItsComponentsQuiet) {
    engine::Engine engine;
    // Held by pointer so that it can be destroyed while the engine and the components still live.
    // The engine gets a plain reference and pointer to it.
    auto world = std::make_unique<PhysicsWorld>();
    engine.AddSubsystem(*world);
    engine.Provide<PhysicsWorld>(world.get());
    auto& ball = engine.Scenes().CreateScene("Short").CreateEntity("Ball");
    auto& body = ball.AddComponent<engine::RigidBody>();
    auto& shape = ball.AddComponent<engine::CircleCollider>();
    engine.RunFrame(0.02f);
    world.reset();
    // The world's destruction must withdraw it from the engine and detach its components, or they
    // would be left with pointers to freed memory.
    EXPECT_EQ(engine.Find<PhysicsWorld>(), nullptr);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_FALSE(shape.IsAttached());
    // Deactivating, removing and running a frame are the moments when components would normally
    // turn to their world, so each is tried after it is gone.
    ball.SetActive(false);
    ball.Remove();
    engine.RunFrame(0.02f);  // nothing may reach the gone world
}

}  // namespace
