#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "support/LandFixture.h"
#include "swimmer/PlayerEnterEffect.h"
#include "swimmer/PlayerScript.h"
#include "world/cameras/FollowObjectScipt.h"
#include "world/creatures/SpawnerStop.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;

constexpr float kSurface = -1.0f;
constexpr float kEnterForce = 12.0f;

// Ground from x = -20 to -1, its top at 0; beyond it water with its surface at -1. The runner
// starts on the ground, the swimmer waits switched off; the camera follows the runner.
struct GateTest : testing_support::LandFixture {
    Entity& ground = Block("Ground", -20.0f, -1.0f, 0.0f);
    Entity& swimmer = scene.CreateEntity("Swimmer");
    Entity& swimmerShape = scene.CreateEntity("CollisionParrent", &swimmer);
    game::PlayerScript* swimming = nullptr;
    Entity& cameraEntity = scene.CreateEntity("Camera");
    game::FollowObjectScipt& camera = cameraEntity.AddComponent<game::FollowObjectScipt>();
    Entity& spawner = scene.CreateEntity("Spawner");
    Entity& splashEntity = scene.CreateEntity("Splash");
    engine::ParticleEffect* splash = nullptr;

    GateTest() {
        BuildRunner({-6.0f, kHalfHeight});
        engine.BeginBuild();
        swimmer.SetTag("Player");
        swimmerShape.SetTag("Player");
        auto& swimBody = swimmer.AddComponent<engine::RigidBody>();
        swimBody.GravityScale = 0.0f;
        swimBody.FixedRotation = true;
        swimmerShape.AddComponent<engine::CircleCollider>().Radius = 0.42f;
        swimming = &swimmer.AddComponent<game::PlayerScript>();
        swimming->_GameManager = &manager;
        swimming->CollisionParrent = &swimmerShape;
        swimming->limit = false;
        splashEntity.SetPosition({0.0f, kSurface, 3.0f});
        splash = &splashEntity.AddComponent<engine::ParticleEffect>();
        splash->Effect = {"effects/splash.json"};
        splash->PlayOnCreate = false;
        engine.EndBuild();
        swimmer.SetActive(false);
        spawner.SetActive(false);
        camera.FollowX = true;
        camera.ObjectToFollow = runnerEntity;
        Step();
        engine::Time::SetScale(1.0f);  // one physics step a frame from here on
    }

    // A gate zone centred at (x, y), of `size`.
    game::PlayerEnterEffect& Gate(const std::string& name, Vec2 at, Vec2 size, bool exit, float exitForce = 0.0f) {
        engine.BeginBuild();
        Entity& e = scene.CreateEntity(name);
        e.SetPosition({at.x, at.y, 0.0f});
        auto& zone = e.AddComponent<engine::BoxCollider>();
        zone.IsTrigger = true;
        zone.Size = size;
        e.AddComponent<engine::SoundPlayer>().Clip = {"sounds/splash.json"};
        auto& gate = e.AddComponent<game::PlayerEnterEffect>();
        gate.WaterEnterParticle = splash;
        gate._FollowObjectScript = &camera;
        gate._PlayerWet = &swimmer;
        gate._PlayerDry = runnerEntity;
        gate.FishSpawner = &spawner;
        gate._exitGate = exit;
        gate.EnterForce = kEnterForce;
        gate.ExitForce = exitForce;
        engine.EndBuild();
        return gate;
    }
    // The entry gate past the edge of the ground, from a little under the ground's top down into
    // the water: the runner falls into it from above the gate's own height.
    game::PlayerEnterEffect& EntryGate() { return Gate("EntryGate", {1.5f, -3.6f}, {5.0f, 6.8f}, false); }

    // Runs until the runner has gone into the water (at most three seconds).
    void RunIntoTheWater() {
        for (int i = 0; i < 150 && runnerEntity->ActiveSelf(); ++i) Step();
        ASSERT_FALSE(runnerEntity->ActiveSelf()) << "the runner never reached the gate";
    }
    engine::TriggerContact Touch(game::PlayerEnterEffect& gate, Entity& other) const {
        return {engine::FirstCollider(other), &other, engine::FirstCollider(gate.GetEntity())};
    }
};

TEST_F(GateTest, EnteringTheWaterSwapsTheRunnerForTheSwimmerWhereTheRunnerWas) {
    auto& gate = EntryGate();
    RunIntoTheWater();
    EXPECT_TRUE(gate.HasFired());
    EXPECT_TRUE(swimmer.ActiveSelf());
    // The swimmer stands where the runner went out (no physics step since) and has its push down.
    EXPECT_EQ(swimmer.Position(), runnerEntity->Position());
    EXPECT_GT(swimmer.Position().y, gate.GetEntity().Position().y) << "the runner was above the gate's height";
    EXPECT_NEAR(swimmer.GetComponent<engine::RigidBody>()->Velocity().y, -kEnterForce, 1e-3f);
    EXPECT_TRUE(spawner.ActiveSelf());
    EXPECT_TRUE(camera.FollowY);
    EXPECT_TRUE(camera.ObjectToFollow == &swimmer);
    // The splash at the crossing's x, at its own height, in the plane of play.
    EXPECT_NEAR(splashEntity.Position().x, swimmer.Position().x, 1e-4f);
    EXPECT_EQ(splashEntity.Position().y, kSurface);
    EXPECT_EQ(splashEntity.Position().z, 0.0f);
    EXPECT_TRUE(splash->IsPlaying());
    EXPECT_EQ(log.Count("Dogboy isn't active!"), 1);
    EXPECT_EQ(log.Count("CHILL"), 1);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"splash"});

    // The runner went out inside the zone, above the gate, and the swimmer left it below: no
    // one jumped out of the water.
    Step(100);
    EXPECT_EQ(manager.HeartCount(), 3);
    EXPECT_FALSE(manager.getLifeState());
    EXPECT_EQ(log.Count("CAVE HIT"), 0);
    EXPECT_FALSE(swimming->CanTakeCaveDamage()) << "within the three seconds after entering";
}

TEST_F(GateTest, AFiredGateIgnoresFurtherCrossingsButAlwaysSendsTheCompanionAway) {
    auto& entry = EntryGate();
    auto& exit = Gate("ExitGate", {50.0f, -3.0f}, {2.0f, 8.0f}, true);
    RunIntoTheWater();
    const Vec3 swimmerAt = swimmer.Position();
    entry.OnTriggerBegin(Touch(entry, swimmerShape));
    runnerEntity->SetActive(true);
    entry.OnTriggerBegin(Touch(entry, *runnerEntity));
    EXPECT_TRUE(swimmer.ActiveSelf());
    EXPECT_EQ(swimmer.Position(), swimmerAt);
    EXPECT_TRUE(camera.FollowY);
    EXPECT_EQ(log.Count("Dogboy isn't active!"), 1);

    // Any entity tagged "DogBoy" is removed by any gate, fired or not, entry or exit.
    for (game::PlayerEnterEffect* gate : {&entry, &exit}) {
        engine.BeginBuild();
        Entity& dog = scene.CreateEntity("DogBoy");
        dog.SetTag("DogBoy");
        dog.AddComponent<engine::CircleCollider>().IsTrigger = true;
        engine.EndBuild();
        engine::Ref<Entity> dogRef = &dog;
        gate->OnTriggerBegin(Touch(*gate, dog));
        Step();
        EXPECT_FALSE(dogRef) << gate->GetEntity().Name();
    }
    EXPECT_FALSE(exit.HasFired()) << "the companion does not fire a gate";
}

// A later cove's spawner stops at a marker in the water: when the swimmer reaches it, and only
// the swimmer.
TEST_F(GateTest, ASpawnerStopSwitchesTheSpawnerOffWhenTheSwimmerReachesIt) {
    EntryGate();
    RunIntoTheWater();
    ASSERT_TRUE(spawner.ActiveSelf()) << "the entry gate switched it on";
    engine.BeginBuild();
    Entity& marker = scene.CreateEntity("SpawnsEnd2");
    marker.SetPosition(swimmer.Position());
    auto& zone = marker.AddComponent<engine::BoxCollider>();
    zone.IsTrigger = true;
    zone.Size = {0.4f, 10.0f};
    auto& stop = marker.AddComponent<game::SpawnerStop>();
    stop.FishSpawner = &spawner;
    Entity& shark = scene.CreateEntity("Shark");
    shark.SetTag("Enemy");
    shark.SetPosition({50.0f, 50.0f, 0.0f});  // far away: only the direct call touches it
    shark.AddComponent<engine::CircleCollider>().IsTrigger = true;
    engine.EndBuild();
    stop.OnTriggerBegin({engine::FirstCollider(shark), &shark, &zone});
    EXPECT_TRUE(spawner.ActiveSelf()) << "a creature is no swimmer";
    Step(2);
    EXPECT_FALSE(spawner.ActiveSelf());
}

TEST_F(GateTest, LeavingTheWaterThrowsTheRunnerOutAndPutsTheCameraBack) {
    struct Case {
        const char* name;
        float exitForce;
        Vec2 push;
    };
    for (const Case& c : {Case{"own push", 0.0f, {6.0f, 8.0f}}, Case{"scaled push", 1.5f, {4.5f, 6.0f}}}) {
        SCOPED_TRACE(c.name);
        // The swimmer under way, the runner switched off (at rest) as the entry gate leaves them.
        body->SetVelocity({0.0f, 0.0f});
        runnerEntity->SetActive(false);
        swimmer.SetActive(true);
        swimmer.SetPosition({20.0f, -4.0f, 0.0f});
        camera.FollowY = true;
        camera.ObjectToFollow = &swimmer;
        cameraEntity.SetPosition({20.0f, -4.0f, 0.0f});
        spawner.SetActive(true);
        auto& gate = Gate(std::string("Exit ") + c.name, {20.0f, -4.0f}, {2.0f, 6.0f}, true, c.exitForce);
        Step();
        ASSERT_TRUE(gate.HasFired());
        EXPECT_TRUE(runnerEntity->ActiveSelf());
        EXPECT_FALSE(swimmer.ActiveSelf());
        EXPECT_NEAR(runnerEntity->Position().x, 20.0f, 1e-4f);
        EXPECT_NEAR(runnerEntity->Position().y, -4.0f, 1e-4f);
        const Vec2 velocity = body->Velocity();
        EXPECT_NEAR(velocity.x, c.push.x, 1e-3f);
        EXPECT_NEAR(velocity.y, c.push.y, 1e-3f);
        EXPECT_EQ(runner->IsInDamageCooldown(), c.exitForce == 0.0f);
        EXPECT_FALSE(camera.FollowY);
        EXPECT_TRUE(camera.ObjectToFollow == runnerEntity);
        EXPECT_EQ(cameraEntity.Position(), Vec3(20.0f, 0.0f, game::FollowObjectScipt::kResetDepth));
        EXPECT_FALSE(spawner.ActiveSelf());
        EXPECT_EQ(splashEntity.Position().x, 20.0f);
        gate.GetEntity().Remove();
        Frames(120, kStep);
    }
}

// Out of an entry gate's zone above the gate's own height is out of the water: the swimmer
// dies, at once and with all its hearts. Below it, or out of an exit gate, nothing happens.
TEST_F(GateTest, ASwimmerLeavingAnEntryGateUpwardDies) {
    struct Case {
        const char* name;
        bool exitGate;
        float leavingAt;  // height of the swimmer's shape, the gate's own height being 0
        bool dies;
    };
    const Case cases[] = {
        {"entry, below", false, -0.5f, false},
        {"exit, above", true, 0.5f, false},
        {"entry, level", false, 0.0f, false},
        {"entry, above", false, 0.5f, true},
    };
    swimmer.SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& gate = Gate(c.name, {30.0f, 0.0f}, {2.0f, 2.0f}, c.exitGate);
        swimmer.SetPosition({30.0f, c.leavingAt, 0.0f});
        gate.OnTriggerEnd(Touch(gate, swimmerShape));
        EXPECT_EQ(manager.getLifeState(), c.dies);
        EXPECT_EQ(manager.HeartCount(), c.dies ? 0 : 3);
        EXPECT_FALSE(gate.HasFired()) << "this rule does not look at whether the gate fired";
    }
}

}  // namespace
