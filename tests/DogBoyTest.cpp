#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "runner/DogBoyJumpPlatform.h"
#include "support/GameSceneText.h"
#include "support/PowerUpFixture.h"
#include "swimmer/PlayerEnterEffect.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;

// The runner on flat ground (top at 0) with the power-ups following it; Bo comes out through
// the destroyer button, as in a level.
struct DogBoyTest : testing_support::PowerUpFixture {
    void StandWithPowerUps(float groundRight = 400.0f) {
        Block("Ground", -50.0f, groundRight, 0.0f);
        BuildRunner({0.0f, kHalfHeight});
        BuildPowerUps();
        Step(5);
        engine::Time::SetScale(1.0f);  // one physics step a frame from here on
    }
    // Clicks the destroyer button and lets Bo start; returns him.
    Entity& BringBoOut() {
        const std::size_t before = Companions().size();
        if (!destroyButton->Click()) throw std::runtime_error("the destroyer button did not click");
        Step();
        const auto bos = Companions();
        if (bos.size() != before + 1) throw std::runtime_error("no Bo came out");
        return *bos.back();
    }
    // A carnie as the level builds one: a dynamic body with its box, driven along x each frame.
    Entity& RunningThing(const std::string& name, const std::string& tag, float x, float speed) {
        engine.BeginBuild();
        Entity& e = scene.CreateEntity(name);
        e.SetTag(tag);
        e.SetPosition({x, 0.62f, 0.0f});
        auto& thingBody = e.AddComponent<engine::RigidBody>();
        thingBody.FixedRotation = true;
        thingBody.GravityScale = 3.0f;
        e.AddComponent<engine::BoxCollider>().Size = {0.9f, 1.2f};
        auto& drive = e.AddComponent<Drive>();
        drive.speed = speed;
        engine.EndBuild();
        return e;
    }
    int KillSounds() {
        const auto sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "dogboy_kill"));
    }

    struct Drive : engine::Component {
        float speed = 0.0f;
        void OnFrame() override {
            auto* b = GetEntity().GetComponent<engine::RigidBody>();
            b->SetVelocity({speed, b->Velocity().y});
        }
    };
};

TEST_F(DogBoyTest, BoComesOutBesideTheRunnerWithHisBarkAndRunsAlongWithIt) {
    StandWithPowerUps();
    Entity& bo = BringBoOut();
    EXPECT_TRUE(bo.CompareTag("DogBoy"));
    EXPECT_EQ(bo.Parent(), spawn);
    const auto sounds = SoundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "dogboy_spawn"), 1);
    auto* boScript = bo.GetComponent<game::DogBoyScript>();
    EXPECT_EQ(boScript->Runner(), runner);
    EXPECT_EQ(runner->DogBoy(), boScript);
    Step(50);
    EXPECT_NEAR(bo.Position().x, runnerEntity->Position().x + kSpawnAhead, 0.2f) << "one frame behind at most";
    EXPECT_NEAR(bo.Position().y, runnerEntity->Position().y, 0.05f);
}

// Bo's run follows the runner's frame by frame: still in the air, faster than the runner's on
// the ground.
TEST_F(DogBoyTest, BosRunStandsStillWhileTheRunnerIsInTheAirAndIsQuickOnTheGround) {
    StandWithPowerUps();
    Entity& bo = BringBoOut();
    const auto& run = *bo.GetComponent<engine::AnimationController>();
    Step();
    EXPECT_FLOAT_EQ(run.Speed(), game::DogBoyScript::kGroundAnimationSpeed);
    EXPECT_GT(run.Speed(), runCycle->Speed());
    script.Key(engine::Time::FrameCount() + 1, engine::Key::Space);
    Step(3);
    ASSERT_TRUE(runner->IsInAir());
    EXPECT_FLOAT_EQ(run.Speed(), 0.0f);
    EXPECT_FLOAT_EQ(runCycle->Speed(), 0.0f);
    for (int i = 0; i < 100 && runner->IsInAir(); ++i) Step();
    Step();
    EXPECT_FLOAT_EQ(run.Speed(), game::DogBoyScript::kGroundAnimationSpeed);
}

// At his start-up Bo clears the runner's damage flag, which holds until the runner's next frame
// step copies the catcher's: an enemy met in the very physics step Bo starts in does no harm.
TEST_F(DogBoyTest, BosStartUpSparesTheRunnerUntilItsNextFrameStep) {
    for (const bool withBo : {false, true}) {
        SCOPED_TRACE(withBo ? "with Bo" : "without Bo");
        Block(withBo ? "GroundB" : "GroundA", -50.0f, 400.0f, 0.0f);
        BuildRunner({0.0f, kHalfHeight});
        Step(5);
        engine::Time::SetScale(1.0f);
        const int hearts = manager.HeartCount();
        const float x = runnerEntity->Position().x;
        // Built in one batch: Bo far away, so only his start-up matters, and an enemy on the runner.
        engine.BeginBuild();
        if (withBo) testing_support::BuildCompanion(scene, nullptr).SetPosition({x - 30.0f, 0.7f, 0.0f});
        Block("Enemy", x - 0.2f, x + 0.2f, 1.2f, 0.8f, "Enemy", true);
        engine.EndBuild();
        Step(10);
        EXPECT_EQ(manager.HeartCount(), withBo ? hearts : hearts - 1);
        EXPECT_TRUE(runner->getDamage()) << "the frame step put the catcher's flag back";
        runnerEntity->Remove();
        catcherEntity->Remove();
        Step(130);  // past any damage cooldown
    }
}

// Whichever way Bo goes, the runner can be hurt again at once.
TEST_F(DogBoyTest, EveryWayBoLeavesGivesTheRunnerItsDamageBack) {
    StandWithPowerUps();
    const std::vector<std::pair<const char*, std::function<void(Entity&)>>> ways{
        {"DisableMe", [](Entity& bo) { bo.GetComponent<game::DogBoyScript>()->DisableMe(); }},
        {"switched off", [](Entity& bo) { bo.SetActive(false); }},
        {"removed", [](Entity& bo) { bo.Remove(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        Entity& bo = BringBoOut();
        engine::Ref<Entity> boRef = &bo;
        runner->canDoDamage(false);
        leave(bo);
        if (bo.IsBeingRemoved()) {
            engine.RunFrame(0.0f);  // the removal is carried out at the end of a frame
            EXPECT_FALSE(boRef);
        }
        EXPECT_TRUE(runner->getDamage());
        if (boRef) boRef->Remove();
        buttons->SetActive(true);  // as the destroyer's end does, without waiting for it
        powerUps->enablePowerUps();
        Step();
    }
}

// A carnie running into Bo is knocked straight down and loses its shape, so it drops through
// the ground; something that is not an enemy passes him by.
TEST_F(DogBoyTest, AnEnemyRunningIntoBoIsKnockedDownThroughTheGroundWithOneKillSound) {
    StandWithPowerUps();
    BringBoOut();
    Entity& carnie = RunningThing("Carnie", "Enemy", 9.0f, -4.0f);
    auto& carnieBody = *carnie.GetComponent<engine::RigidBody>();
    bool knocked = false;
    for (int i = 0; i < 100 && !knocked; ++i) {
        Step();
        knocked = !engine::FirstCollider(carnie)->IsAttached();
    }
    ASSERT_TRUE(knocked);
    EXPECT_LT(carnieBody.Velocity().y, -25.0f) << "an impulse of 30 straight down on a body of mass 1";
    EXPECT_GT(carnie.Position().x, runnerEntity->Position().x) << "it never reached the runner";
    EXPECT_EQ(KillSounds(), 1);
    Step(40);
    EXPECT_LT(carnie.Position().y, -3.0f) << "dropped through the ground";
    EXPECT_EQ(KillSounds(), 1);
    EXPECT_EQ(manager.HeartCount(), 3);
}

TEST_F(DogBoyTest, WhatIsNoEnemyPassesThroughBoUntouched) {
    StandWithPowerUps();
    BringBoOut();
    Entity& ball = RunningThing("Ball", "Untagged", 6.0f, -3.0f);
    bool reachedBo = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        reachedBo = reachedBo || ball.Position().x < Companions().front()->Position().x;
    }
    EXPECT_TRUE(reachedBo) << "it went through him: his reach pushes nothing";
    EXPECT_TRUE(engine::FirstCollider(ball)->IsAttached());
    EXPECT_GT(ball.GetComponent<engine::RigidBody>()->Velocity().y, -5.0f);
    EXPECT_EQ(KillSounds(), 0);
}

// An enemy's trigger (a zone that hurts) that touches Bo is switched off, without a sound, so
// the runner behind him runs through it unharmed.
TEST_F(DogBoyTest, AnEnemyTriggerTouchingBoIsSwitchedOffSilently) {
    StandWithPowerUps();
    BringBoOut();
    Entity& zone = Block("Zone", 5.0f, 5.6f, 1.6f, 1.6f, "Enemy", true);
    Step(60);
    EXPECT_FALSE(engine::FirstCollider(zone)->IsAttached());
    EXPECT_GT(runnerEntity->Position().x, 6.0f) << "the runner has run past it";
    EXPECT_EQ(KillSounds(), 0);
    EXPECT_EQ(manager.HeartCount(), 3);
}

// The detector acts on the top of the enemy's hierarchy. A top without a body still loses its
// shape and the sound plays; a top without a shape is left as it is.
TEST_F(DogBoyTest, TheKnockDownTakesTheTopOfTheEnemyAndCopesWithoutABodyOrAShape) {
    StandWithPowerUps();
    Entity& bo = BringBoOut();
    auto& detector = *bo.GetComponent<game::EnemyDetectDogBoy>();
    EXPECT_EQ(detector.Companion(), bo.GetComponent<game::DogBoyScript>());

    engine.BeginBuild();
    Entity& top = scene.CreateEntity("Troupe");
    top.SetPosition({30.0f, 5.0f, 0.0f});
    top.AddComponent<engine::BoxCollider>().Size = {1.0f, 1.0f};
    Entity& member = scene.CreateEntity("Member", &top);
    member.SetTag("Enemy");
    member.AddComponent<engine::BoxCollider>().Size = {0.5f, 0.5f};
    Entity& lone = scene.CreateEntity("Lone");
    lone.SetTag("Enemy");
    lone.SetPosition({40.0f, 5.0f, 0.0f});
    engine.EndBuild();

    engine::SolidContact touch;
    touch.self = engine::FirstCollider(bo);
    touch.otherEntity = &member;
    touch.other = engine::FirstCollider(member);
    detector.OnSolidBegin(touch);
    EXPECT_FALSE(engine::FirstCollider(top)->IsAttached()) << "the top's shape went, with no body to push";
    EXPECT_TRUE(engine::FirstCollider(member)->IsAttached());
    EXPECT_EQ(KillSounds(), 1);

    touch.otherEntity = &lone;
    touch.other = nullptr;
    detector.OnSolidBegin(touch);
    EXPECT_EQ(KillSounds(), 2);
}

// Diving with Bo out: the gate sends him home at once (or, running ahead, he reaches the gate
// first and it takes him), and the destroyer's end, finding him gone, still gives back the
// catcher's flag, the buttons and the portrait.
struct DiveCase {
    const char* name;
    float spawnAhead;
    int notActiveLines;  // "Dogboy isn't active!" at the dive
};
void PrintTo(const DiveCase& c, std::ostream* out) {
    *out << c.name << ": Bo " << c.spawnAhead << " ahead, " << c.notActiveLines << " not-active lines";
}

class DogBoyDiveTable : public DogBoyTest, public ::testing::WithParamInterface<DiveCase> {};

TEST_P(DogBoyDiveTable, DivingWithBoOutTakesHimAwayAndTheDestroyersEndFindsHimGone) {
    StandWithPowerUps();
    spawn->SetLocalPosition({GetParam().spawnAhead, 0.0f, 0.0f});
    engine.BeginBuild();
    Entity& swimmer = scene.CreateEntity("Swimmer");
    swimmer.SetTag("Player");
    Entity& gateEntity = scene.CreateEntity("EntryGate");
    gateEntity.SetPosition({12.0f, 0.0f, 0.0f});
    auto& zone = gateEntity.AddComponent<engine::BoxCollider>();
    zone.IsTrigger = true;
    zone.Size = {4.0f, 6.0f};
    auto& gate = gateEntity.AddComponent<game::PlayerEnterEffect>();
    gate._PlayerWet = &swimmer;
    gate._PlayerDry = runnerEntity;
    engine.EndBuild();
    swimmer.SetActive(false);
    Step();

    const double start = engine::Time::Now();
    engine::Ref<Entity> bo = &BringBoOut();
    for (int i = 0; i < 200 && runnerEntity->ActiveSelf(); ++i) Step();
    ASSERT_FALSE(runnerEntity->ActiveSelf()) << "the runner never dived";
    Step();
    EXPECT_FALSE(bo);
    EXPECT_EQ(log.Count("Dogboy isn't active!"), GetParam().notActiveLines);
    if (GetParam().notActiveLines == 0) {
        EXPECT_TRUE(runner->getDamage()) << "sent away at the dive, Bo gave the runner its damage back";
    }
    EXPECT_FALSE(destroyButton->Interactable) << "no power-ups in the water";
    EXPECT_FALSE(catcher->getDmg()) << "the destroyer still runs";

    RunUntil(start, game::PowerUpScript::kActiveSeconds + 0.05);
    EXPECT_TRUE(catcher->getDmg());
    EXPECT_EQ(runner->DogBoy(), nullptr);
    EXPECT_TRUE(buttons->ActiveSelf());
    EXPECT_FALSE(dogBoyPortrait->ActiveSelf());
    EXPECT_TRUE(Companions().empty());
}

INSTANTIATE_TEST_SUITE_P(Dives, DogBoyDiveTable,
                         ::testing::Values(DiveCase{"BoBehindIsSentAwayByTheDive", -1.5f, 0},
                                           DiveCase{"BoAheadRunsIntoTheGateFirst", 1.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The destroyer's button can finish its recharge while the character swims, and then bring Bo
// out with no runner to run beside: he goes home at once and the destroyer runs its course.
TEST_F(DogBoyTest, BoBroughtOutWhileTheCharacterSwimsGoesHomeAtOnce) {
    StandWithPowerUps();
    runnerEntity->SetActive(false);
    Entity& swimmer = scene.CreateEntity("Swimmer");
    swimmer.SetTag("Player");
    ASSERT_FALSE(destroyButton->Interactable);
    powerUps->enablePowerUps();  // as a recharge that ended under water does
    const double start = engine::Time::Now();
    ASSERT_TRUE(destroyButton->Click());
    EXPECT_EQ(Companions().size(), 1u);
    Step(2);
    EXPECT_TRUE(Companions().empty());
    EXPECT_TRUE(dogBoyPortrait->ActiveSelf());
    RunUntil(start, game::PowerUpScript::kActiveSeconds + 0.05);
    EXPECT_FALSE(dogBoyPortrait->ActiveSelf());
    EXPECT_TRUE(catcher->getDmg());
}

// A data component for scene content: what a scene file gives it is what it answers, and a
// scene that leaves the force out gets 40.
TEST(DogBoyJumpPlatform, AnswersTheJumpForceItsSceneFileGives) {
    testing_support::GameSceneText scenes;
    engine::Engine engine;
    const auto force = [&](const char* file, const std::string& component) {
        return scenes.Build(engine, file, testing_support::GameSceneText::OneEntity(component))
            .FindEntity("Thing")
            ->GetComponent<game::DogBoyJumpPlatform>()
            ->GetJumpForce();
    };
    EXPECT_FLOAT_EQ(force("set.json", R"({"type": "DogBoyJumpPlatform", "JumpForce": 12.5})"), 12.5f);
    EXPECT_FLOAT_EQ(force("default.json", R"({"type": "DogBoyJumpPlatform"})"), 40.0f);
    EXPECT_THROW(scenes.Read("text.json", testing_support::GameSceneText::OneEntity(
                                              R"({"type": "DogBoyJumpPlatform", "JumpForce": "high"})")),
                 engine::SceneLoadError);
}

}  // namespace
