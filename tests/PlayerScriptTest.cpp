/*
 * Exercises the swimmer's control script inside a small hand-built scene with physics, scripted
 * input, a game manager and a spawner. A test calls Build to wire the swimmer, advances fixed
 * frames with Step, and then reads velocity, pose, hearts and effects. Most contacts are handed
 * straight to the script's handlers, which isolates its rules from collision detection; the last
 * test lets the physics world report a real overlap. Death set on the manager reaches the script
 * only in a later frame, so tests step once before relying on it.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "level/GameManager.h"
#include "support/LevelFixture.h"
#include "swimmer/PlayerScript.h"
#include "world/creatures/ObjectManagerScript.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
constexpr float kStep = 0.02f;  // one frame = exactly one physics step

void ExpectVelocity(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// Members are initialised from top to bottom, so each entity has to stand above the component
// reference taken from it. The body and player pointers stay null until Build runs, so a test must
// call it before using them.
struct SwimmerTest : testing_support::GameFixture {
    engine::Input input;
    engine::ScriptedInputSource script;
    // There is no gravity in this world, so velocity changes come from the script alone.
    engine::PhysicsWorld world{Vec2(0.0f, 0.0f)};
    Entity& managerEntity = scene.CreateEntity("GameManager");
    game::GameManager& manager = managerEntity.AddComponent<game::GameManager>();
    Entity& spawnerEntity = scene.CreateEntity("Spawner");
    game::ObjectManagerScript& spawner = spawnerEntity.AddComponent<game::ObjectManagerScript>();
    Entity& swimmer = scene.CreateEntity("Swimmer");
    Entity& shapes = scene.CreateEntity("CollisionParrent", &swimmer);
    Entity& deathEffect = scene.CreateEntity("DeathEffect");
    Entity& hitEffect = scene.CreateEntity("HitEffect");
    Entity& gameOverPanel = scene.CreateEntity("GameOverPanel");
    engine::RigidBody* body = nullptr;
    game::PlayerScript* player = nullptr;

    SwimmerTest() {
        input.SetSource(&script);
        engine.AddSubsystem(input);
        engine.Provide<engine::Input>(&input);
        engine.AddSubsystem(world);
        engine.Provide<engine::PhysicsWorld>(&world);
        // The spawner stays inactive; tests only read and write its secToSpawn.
        spawnerEntity.SetActive(false);
        managerEntity.AddComponent<engine::SoundPlayer>();
        // Starts hidden, so finding it active later shows that death opened it.
        gameOverPanel.SetActive(false);
        manager.GameOverPanel = &gameOverPanel;
    }
    // Members of this struct are destroyed before the inherited engine. Closing the scenes here
    // lets entities and their components go while the physics world and input still exist.
    ~SwimmerTest() override { engine.Scenes().CloseAll(); }

    // Built as a scene would be: settings are in place before the body and shapes are made.
    void Build(bool limit = true) {
        engine.BeginBuild();
        body = &swimmer.AddComponent<engine::RigidBody>();
        body->GravityScale = 0.0f;
        body->FixedRotation = true;
        swimmer.SetTag("Player");
        // One degree above level: 19 degrees from the rising pose and 31 from the diving pose, the
        // figures the turning checks start from.
        swimmer.SetRotation(engine::EulerDegrees(89, 90, 0));
        shapes.AddComponent<engine::CircleCollider>();
        auto& p = swimmer.AddComponent<game::PlayerScript>();
        p.ForceUp = 6.0f;
        p.ForceDown = 9.0f;
        p.MovementSpeed = 5.0f;
        p.RotationSpeed = 90.0f;
        p.limit = limit;
        p._GameManager = &manager;
        p._OMS = &spawner;
        p.CollisionParrent = &shapes;
        auto& death = deathEffect.AddComponent<engine::ParticleEffect>();
        death.Effect = {"effects/death.json"};
        // Neither effect starts by itself, so IsPlaying in a test means the script started it.
        death.PlayOnCreate = false;
        p.ParticleDead = &death;
        auto& hit = hitEffect.AddComponent<engine::ParticleEffect>();
        hit.Effect = {"effects/hit.json"};
        hit.PlayOnCreate = false;
        p.ParticleHit = &hitEffect;
        player = &p;
        engine.EndBuild();
    }
    void Step(int frames = 1) { Frames(frames, kStep); }
    float AngleTo(engine::Quat pose) const { return engine::AngleBetween(swimmer.Rotation(), pose); }

    // An entity tagged `tag` with one collision shape, to hand to the contact handlers.
    Entity& Tagged(const std::string& tag, bool trigger = true) {
        // The entity is named after its tag plus "Thing", and tests look for that name in the log.
        // Each call makes a new entity, so two calls with one tag give two separate contacts.
        engine.BeginBuild();
        Entity& e = scene.CreateEntity(tag + "Thing");
        e.SetTag(tag);
        e.SetPosition({50.0f, 50.0f, 0.0f});  // far away: only the direct calls touch it
        e.AddComponent<engine::CircleCollider>().IsTrigger = trigger;
        engine.EndBuild();
        return e;
    }
    // The last collider is the swimmer's own shape, which sits on the child entity and not on the
    // one holding the script.
    engine::TriggerContact TriggerWith(Entity& other) const {
        return {other.GetComponent<engine::Collider>(), &other, shapes.GetComponent<engine::Collider>()};
    }
    // Fills in only the other side; the remaining fields keep their defaults.
    engine::SolidContact SolidWith(Entity& other) const {
        engine::SolidContact c;
        c.other = other.GetComponent<engine::Collider>();
        c.otherEntity = &other;
        return c;
    }
};

// The x angle counts down from straight up, so 70 points 20 degrees above the horizontal, 120
// points 30 below it and 89 is almost level.
const engine::Quat kUpPose = engine::EulerDegrees(70, 90, 0);
const engine::Quat kDownPose = engine::EulerDegrees(120, 90, 0);
const engine::Quat kIdlePose = engine::EulerDegrees(89, 90, 0);

TEST_F(SwimmerTest, WithoutInputItRisesAndMovesOnTurningTowardTheRisingPose) {
    Build();
    Step();
    // Forces for one 0.02 s step on a mass of 1: forward 5 * 40 * 0.02, up 6.
    ExpectVelocity(body->Velocity(), {5.0f * 40.0f * kStep * kStep, 6.0f * kStep});
    // At 90 degrees a second, one step turns 1.8 of the 19 degrees and leaves 17.2.
    EXPECT_NEAR(AngleTo(kUpPose), 19.0f - 90.0f * kStep, 1e-2f);
}

TEST_F(SwimmerTest, HoldingTheButtonDivesTowardTheDivingPose) {
    Build();
    script.MouseHold(1, 10);
    Step();
    ExpectVelocity(body->Velocity(), {5.0f * 40.0f * kStep * kStep, -9.0f * kStep});
    // Same turn of 1.8 degrees, but toward the diving pose: 31 - 1.8 = 29.2 remain.
    EXPECT_NEAR(AngleTo(kDownPose), 31.0f - 90.0f * kStep, 1e-2f);
}

TEST_F(SwimmerTest, ATouchDivesFromTheFrameItBeginsUntilItIsLifted) {
    Build();
    script.Hold(1, 3, {300.0f, 600.0f});  // down at frame 1, up at frame 3
    std::vector<float> vertical;
    for (int i = 0; i < 4; ++i) {
        // Velocity builds up from frame to frame, so the change within each frame is what shows
        // which way the script pushed.
        const float before = body->Velocity().y;
        Step();
        vertical.push_back(body->Velocity().y - before);
    }
    EXPECT_NEAR(vertical[0], -9.0f * kStep, 1e-4f) << "the began touch";
    EXPECT_NEAR(vertical[1], -9.0f * kStep, 1e-4f) << "a held finger counts as the button";
    // Index 3 is frame 4, the first full frame after the one in which the finger lifts.
    EXPECT_NEAR(vertical[3], 6.0f * kStep, 1e-4f) << "lifted";
}

// One start height with the outcome of a single step. The push is a force, so the test multiplies
// it by the step length to get a velocity.
struct EdgeCase {
    float startY;
    bool limit;
    float expectedPushY;   // total vertical force of the step
    float expectedStartY;  // where the step began after the edge rule
    float degreesTurnedFromIdle;
};
// GoogleTest finds this overload by the argument's type and uses it to describe the case in a
// failure, in place of raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << "from y " << c.startY << (c.limit ? " in the band" : " with no band") << ", pushed " << c.expectedPushY
         << " from y " << c.expectedStartY << ", turned " << c.degreesTurnedFromIdle;
}

class SwimmerEdgeTest : public SwimmerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SwimmerEdgeTest, TheBandPutsItBackAndPushesItInward) {
    const EdgeCase c = GetParam();
    Build(c.limit);
    swimmer.SetPosition({0.0f, c.startY, 0.0f});
    Step();
    EXPECT_NEAR(body->Velocity().y, c.expectedPushY * kStep, 1e-4f);
    // The step updates velocity first and moves with the new value, so the distance is push * step
    // * step. From -9.5 the swimmer is put back to -9.3, pushed by 12, and ends at -9.3 + 12 *
    // 0.0004 = -9.2952.
    EXPECT_NEAR(swimmer.Position().y, c.expectedStartY + c.expectedPushY * kStep * kStep, 1e-4f);
    EXPECT_NEAR(swimmer.Position().z, 0.0f, 1e-6f);
    // Turned toward the level pose (no change when already there), then toward the rising pose.
    EXPECT_NEAR(AngleTo(kUpPose), 19.0f - c.degreesTurnedFromIdle, 1e-2f);
}

// At the top the inward push of 9 meets the usual rise of 6, leaving -3. Below the lower edge both
// point up and add to 12.
INSTANTIATE_TEST_SUITE_P(Cases, SwimmerEdgeTest,
                         ::testing::Values(EdgeCase{-9.5f, true, 6.0f + 6.0f, -9.3f,
                                                    1.8f},  // lower edge: pushed up twice
                                           EdgeCase{9.3f, true, -9.0f + 6.0f, 9.3f, 1.8f},  // exactly at the top counts
                                           EdgeCase{9.6f, true, -9.0f + 6.0f, 9.3f, 1.8f},
                                           EdgeCase{-9.5f, false, 6.0f, -9.5f, 1.8f},  // no band: it may leave
                                           EdgeCase{0.0f, true, 6.0f, 0.0f, 1.8f}));

TEST_F(SwimmerTest, DeathStopsTheVerticalControlButNotTheForwardPush) {
    Build();
    Step();
    manager.CaveHitDead();
    Step();  // the frame step picks the death up after this frame's physics
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(shapes.ActiveSelf());
    // Exact equality holds because the effect is placed after physics has already moved the
    // swimmer in this frame.
    EXPECT_EQ(deathEffect.Position(), swimmer.Position());
    EXPECT_TRUE(deathEffect.GetComponent<engine::ParticleEffect>()->IsPlaying());
    const Vec2 before = body->Velocity();
    Step();
    // Speed gained before death remains, so only the change over the step is compared: 0.08
    // forward and nothing vertical.
    ExpectVelocity(body->Velocity() - before, {5.0f * 40.0f * kStep * kStep, 0.0f});
    EXPECT_TRUE(gameOverPanel.ActiveSelf());
}

TEST_F(SwimmerTest, WithNoGameManagerACaveKillsForGood) {
    Build();
    // Cleared after Build, so the script was wired as usual and loses its manager only afterwards.
    player->_GameManager = nullptr;
    Step();
    player->OnTriggerBegin(TriggerWith(Tagged("Cave")));
    ASSERT_TRUE(player->IsDead());
    Step(3);
    EXPECT_TRUE(player->IsDead()) << "no game manager to ask is no revival";
    EXPECT_FALSE(shapes.ActiveSelf());
    const Vec2 before = body->Velocity();
    Step();
    ExpectVelocity(body->Velocity() - before, {5.0f * 40.0f * kStep * kStep, 0.0f});
}

TEST_F(SwimmerTest, EnemiesCostAHeartOnceAndNothingWhenDead) {
    Build();
    Step();
    Entity& shark = Tagged("Enemy");
    engine::LogCapture log;
    player->OnTriggerBegin(TriggerWith(shark));
    // Only the first line is checked, as a contact while alive may log more after the name. The
    // dead case further down compares the whole log.
    EXPECT_EQ(log.Lines().front(), "EnemyThing");
    EXPECT_EQ(manager.HeartCount(), 2);
    // Switching the enemy's collider off is what keeps the same enemy from costing a second heart.
    EXPECT_FALSE(shark.GetComponent<engine::Collider>()->Enabled());
    EXPECT_TRUE(hitEffect.GetComponent<engine::ParticleEffect>()->IsPlaying());

    manager.CaveHitDead();
    Step();
    log.Clear();
    player->OnTriggerBegin(TriggerWith(Tagged("Enemy")));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"EnemyThing"}));
    EXPECT_EQ(manager.HeartCount(), 0);
}

TEST_F(SwimmerTest, ACaveTriggerKillsOnceAndNotAfterTheFinish) {
    Build();
    Step();
    engine::LogCapture log;
    player->OnTriggerBegin(TriggerWith(Tagged("Cave")));
    // A single kill writes this text twice, so 2 here does not mean two deaths.
    EXPECT_EQ(log.Count("CAVE HIT"), 2);
    // Despite its name, getLifeState returns true once the swimmer is dead.
    EXPECT_TRUE(manager.getLifeState());
    EXPECT_TRUE(deathEffect.GetComponent<engine::ParticleEffect>()->IsPlaying());
    log.Clear();
    player->OnTriggerBegin(TriggerWith(Tagged("Cave")));
    EXPECT_EQ(log.Count("CAVE HIT"), 0);
}

TEST_F(SwimmerTest, TheFinishCountsOnlyWhileAliveAndPickupsCountAlways) {
    Build();
    Step();
    player->OnTriggerBegin(TriggerWith(Tagged("Finish")));
    EXPECT_TRUE(manager.GetFinishState());
    player->OnTriggerBegin(TriggerWith(Tagged("Cave")));
    EXPECT_FALSE(manager.getLifeState()) << "a cave after the finish does nothing";
    // A cave contact no longer kills after the finish, so death is set on the manager directly to
    // test pickups on a dead swimmer.
    manager.CaveHitDead();
    Step();
    Entity& gem = Tagged("Gem");
    player->OnTriggerBegin(TriggerWith(gem));
    player->OnTriggerBegin(TriggerWith(Tagged("Trinket")));
    EXPECT_EQ(manager.GemCount(), 1);
    EXPECT_EQ(manager.GetTrinketNum(), 1);
    EXPECT_FALSE(gem.GetComponent<engine::Collider>()->Enabled());
}

TEST_F(SwimmerTest, DeadSwimmerIgnoresTheFinish) {
    Build();
    Step();
    manager.CaveHitDead();
    Step();
    player->OnTriggerBegin(TriggerWith(Tagged("Finish")));
    EXPECT_FALSE(manager.GetFinishState());
}

TEST_F(SwimmerTest, CaveBumpsCostAHeartAndKnockBackThenWaitOutTheCooldownInGameTime) {
    Build();
    Step();
    Entity& wall = Tagged("Cave", false);
    Vec2 before = body->Velocity();
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 2);
    // The knock changes velocity at once, with no step in between.
    ExpectVelocity(body->Velocity() - before, {-3.0f, 0.0f});

    before = body->Velocity();
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 2) << "within the cooldown";
    ExpectVelocity(body->Velocity() - before, {0.0f, 0.0f});

    // Frames keep passing at scale 0 but game time does not, so 100 of them, worth 2 s at normal
    // speed, must not use up the cooldown.
    engine::Time::SetScale(0.0f);
    Step(100);
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 2) << "the cooldown does not run while time is frozen";
    engine::Time::SetScale(1.0f);
    // Together with the single step below, this pins the cooldown's end: still running at 0.68 s,
    // over at 0.70 s.
    Step(34);  // 0.68 s
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 2);
    Step(1);  // 0.70 s
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 1);
    player->OnSolidBegin(SolidWith(Tagged("Enemy", false)));
    EXPECT_EQ(manager.HeartCount(), 1) << "solid contacts with other tags do nothing";
}

TEST_F(SwimmerTest, EnteringTheWaterGivesThreeSecondsOfProtectionEndedByWhicheverCooldownEndsFirst) {
    Build();
    Step();
    Entity& wall = Tagged("Cave", false);
    engine::LogCapture log;
    player->StartWaterEnterCoolDown();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CHILL"}));
    player->OnSolidBegin(SolidWith(wall));
    EXPECT_EQ(manager.HeartCount(), 3);
    // The three seconds are 150 steps of 0.02 s: after 149 the protection still holds, and one
    // more ends it.
    Step(149);
    EXPECT_FALSE(player->CanTakeCaveDamage());
    Step(1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CHILL", "NOT CHILL"}));
    EXPECT_TRUE(player->CanTakeCaveDamage());

    // A bump's short cooldown ends first and lifts the protection of a later water entry.
    player->OnSolidBegin(SolidWith(wall));
    Step(5);
    player->StartWaterEnterCoolDown();
    // The 5 steps before the water entry and these 30 make 0.70 s since the bump, so its cooldown
    // ends although the water's three seconds have run for only 0.6 s.
    Step(30);
    EXPECT_TRUE(player->CanTakeCaveDamage());
}

TEST_F(SwimmerTest, WaveMarkersSwitchTheSpawnerRhythmAndTheWaveSound) {
    Build();
    auto& wave = scene.CreateEntity("WaveSound").AddComponent<engine::SoundPlayer>();
    wave.Clip = {"sounds/wave.json"};
    wave.Loop = true;
    player->WaweAudioObject = &wave;
    Step();
    spawner.secToSpawn = 3.0f;
    player->OnTriggerBegin(TriggerWith(Tagged("WaweOn")));
    EXPECT_FLOAT_EQ(spawner.secToSpawn, 0.7f);
    EXPECT_TRUE(wave.IsPlaying());
    // A value the script never sets itself, so an unwanted write would show.
    spawner.secToSpawn = 2.0f;
    player->OnTriggerBegin(TriggerWith(Tagged("WaweOn")));
    EXPECT_FLOAT_EQ(spawner.secToSpawn, 2.0f) << "nothing while the wave already sounds";
    player->OnTriggerBegin(TriggerWith(Tagged("WaweOff")));
    EXPECT_FLOAT_EQ(spawner.secToSpawn, 5.0f);
    EXPECT_FALSE(wave.IsPlaying());
    // Moved off 5 again, so the next check proves that the marker wrote the value anew.
    spawner.secToSpawn = 1.0f;
    player->OnTriggerBegin(TriggerWith(Tagged("WaweOff")));
    EXPECT_FLOAT_EQ(spawner.secToSpawn, 5.0f) << "always, even with no wave on";
}

TEST_F(SwimmerTest, AddForceEffectIsAnInstantDownwardImpulse) {
    Build();
    Step();
    const Vec2 before = body->Velocity();
    player->AddForceEffect(0.0f);
    ExpectVelocity(body->Velocity(), before);
    // On a mass of 1 an impulse of 5 changes the velocity by 5, visible without a step. The zero
    // call before it must leave the velocity as it was.
    player->AddForceEffect(5.0f);
    ExpectVelocity(body->Velocity() - before, {0.0f, -5.0f});
}

TEST_F(SwimmerTest, ARealOverlapWithAGemIsReportedThroughTheChildShape) {
    Build();
    engine.BeginBuild();
    Entity& gem = scene.CreateEntity("Gem");
    gem.SetTag("Gem");
    gem.SetPosition({0.3f, 0.0f, 0.0f});
    gem.AddComponent<engine::CircleCollider>().IsTrigger = true;
    engine.EndBuild();
    Step(2);
    EXPECT_EQ(manager.GemCount(), 1);
    EXPECT_FALSE(gem.GetComponent<engine::Collider>()->Enabled());
    // The shapes would still overlap during these frames; the gem's disabled collider keeps it
    // from being counted again.
    Step(5);
    EXPECT_EQ(manager.GemCount(), 1);
}

}  // namespace
