#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::Entity;
using testing_support::PhysicsFixture;
using Lines = std::vector<std::string>;

// A body left alone long enough falls asleep in Box2D, and a sleeping body makes no new contacts
// with shapes that have no body of their own. Those shapes are moved by hand (scrolling walls,
// creatures' hitboxes), so each move must wake what it reaches, or a resting zone goes deaf.
struct RestingBodyTest : PhysicsFixture {
    RestingBodyTest() { world.SetGravity({0.0f, 0.0f}); }

    // A dynamic zone that nothing pushes: it rests, and after a while Box2D lets it sleep.
    Entity& RestingZone(bool passThrough) {
        Entity& zone = Place("Zone", {0.0f, 0.0f});
        AddBody(zone);
        engine.BeginBuild();
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.Size = {1.0f, 4.0f};
        box.PassThrough = passThrough;
        engine.EndBuild();
        Listen(zone);
        Step(100);  // two seconds at rest, well past Box2D's time to sleep
        return zone;
    }

    // Moves `shape` by hand from x = 3 to x = -3 at 5 units a second, one physics step at a time.
    void SweepAcross(Entity& shape) {
        for (int i = 0; i < 60; ++i) {
            shape.TranslateWorld({-0.1f, 0.0f, 0.0f});
            Step();
        }
    }
};

TEST_F(RestingBodyTest, ARestingZoneHearsABodilessWallMovedAcrossIt) {
    Entity& zone = RestingZone(true);
    ASSERT_FALSE(engine::PhysicsWorld::BodyOf(*zone.GetComponent<engine::RigidBody>())->IsAwake())
        << "the case this guards: Box2D has put the zone to sleep";
    Entity& wall = Place("Wall", {3.0f, 0.0f});
    AddBox(wall, {1.0f, 1.0f});
    SweepAcross(wall);
    EXPECT_EQ(Heard("Zone: solid"), (Lines{"Zone: solid begin Wall self Zone", "Zone: solid end Wall self Zone"}));
    EXPECT_NEAR(zone.Position().x, 0.0f, 1e-5f) << "a pass-through zone is never pushed";
}

TEST_F(RestingBodyTest, ARestingZoneHearsABodilessTriggerMovedIntoIt) {
    RestingZone(false);
    Entity& hitbox = Place("Hitbox", {3.0f, 0.0f});
    AddBox(hitbox, {1.0f, 1.0f}, true);
    SweepAcross(hitbox);
    EXPECT_EQ(Heard("Zone: trigger begin"), Lines{"Zone: trigger begin Hitbox self Zone"});
    EXPECT_EQ(Heard("Zone: trigger end"), Lines{"Zone: trigger end Hitbox self Zone"});
}

// Only the sleepers a moved shape reaches are woken: a body at rest far from the wall sleeps on
// (waking it would change how it rests), one the wall passes through wakes and hears it.
TEST_F(RestingBodyTest, AWallMovedByHandWakesOnlyTheSleepersItReaches) {
    Entity& zone = RestingZone(true);
    Entity& far = Place("Far", {0.0f, 30.0f});
    AddBody(far);
    AddBox(far, {1.0f, 1.0f});
    Step(100);
    const b2Body& farBody = *engine::PhysicsWorld::BodyOf(*far.GetComponent<engine::RigidBody>());
    ASSERT_FALSE(farBody.IsAwake());
    Entity& wall = Place("Wall", {3.0f, 0.0f});
    AddBox(wall, {1.0f, 1.0f});
    SweepAcross(wall);
    EXPECT_FALSE(farBody.IsAwake()) << "nothing came near it";
    EXPECT_EQ(Heard("Zone: solid"), (Lines{"Zone: solid begin Wall self Zone", "Zone: solid end Wall self Zone"}));
    EXPECT_NEAR(zone.Position().x, 0.0f, 1e-5f);
}

}  // namespace
