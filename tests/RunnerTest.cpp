#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "runner/RunnerLook.h"
#include "support/LandFixture.h"

namespace {

using engine::Entity;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;

// Standing on flat ground whose top is at 0, far from any edge.
struct RunnerTest : testing_support::LandFixture {
    Entity& ground = Block("Ground", -50.0f, 400.0f, 0.0f);

    void Stand(bool withCatcher = true) {
        BuildRunner({0.0f, kHalfHeight}, withCatcher);
        Step(5);
    }
    // A touch that begins at `frame`, counted from now, and lifts a frame later.
    void TapIn(int frames, Vec2 at = {300.0f, 600.0f}) {
        script.Tap(engine::Time::FrameCount() + static_cast<std::uint64_t>(frames), at);
    }
    void SpaceIn(int frames) {
        script.Key(engine::Time::FrameCount() + static_cast<std::uint64_t>(frames), Key::Space);
    }
    // Runs until the runner stands on something again (at most two seconds).
    void Land() {
        for (int i = 0; i < 100 && (runner->IsInAir() || std::fabs(body->Velocity().y) > 0.01f); ++i) Step();
    }
};

// What each kind of press does from the ground, frame by frame: "t" a new touch, "H" a touch
// that begins and stays down, "s" Space, "ts" both, "u" a touch that begins over a button, "us"
// that and Space, "." nothing. Presses are 10 frames (0.2 s) apart, so the runner is still in
// the air between them.
struct JumpCase {
    const char* name;
    std::vector<std::string> presses;
    std::vector<int> jumpsAfterEach;  // jumps counted after each press
};
void PrintTo(const JumpCase& c, std::ostream* out) {
    *out << c.name << ": presses";
    for (const std::string& press : c.presses) *out << " " << press;
    *out << ", jumps after each";
    for (int jumps : c.jumpsAfterEach) *out << " " << jumps;
}

class RunnerJumpTable : public RunnerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(RunnerJumpTable, TwoJumpsBeforeLandingNeverThree) {
    Stand();
    input.SetUiHitTest([](Vec2 at) { return at.y < 100.0f; });  // a bar of buttons along the top
    const JumpCase& c = GetParam();
    const std::uint64_t start = engine::Time::FrameCount();
    const auto pressFrame = [&](std::size_t i) { return start + 1 + 10 * i; };
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        const std::string& press = c.presses[i];
        const std::uint64_t at = pressFrame(i);
        if (press.find('t') != std::string::npos) script.Tap(at, {300.0f, 600.0f});
        if (press.find('H') != std::string::npos) script.Hold(at, at + 100, {300.0f, 600.0f});
        if (press.find('u') != std::string::npos) script.Tap(at, {300.0f, 50.0f});
        if (press.find('s') != std::string::npos) script.Key(at, Key::Space);
    }
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        while (engine::Time::FrameCount() < pressFrame(i) + 4) Step();
        EXPECT_EQ(Jumps(), c.jumpsAfterEach[i]) << "after press " << i << " (" << c.presses[i] << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, RunnerJumpTable,
                         ::testing::Values(JumpCase{"TapTapTap", {"t", "t", "t"}, {1, 2, 2}},
                                           JumpCase{"SpaceSpaceSpace", {"s", "s", "s"}, {1, 2, 2}},
                                           JumpCase{"TapThenSpace", {"t", "s", "s"}, {1, 2, 2}},
                                           JumpCase{"TouchAndSpaceInOneFrame", {"ts", "t"}, {2, 2}},
                                           JumpCase{"HeldTouchJumpsOnce", {"H", ".", "."}, {1, 1, 1}},
                                           JumpCase{"TouchOverAButtonBlocksSpaceToo", {"us", "s"}, {0, 1}},
                                           JumpCase{"AirJumpOverAButtonIsBlocked", {"t", "u", "t"}, {1, 1, 2}},
                                           JumpCase{"NothingNothing", {".", "."}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame's touch over a button ends the input step before the animation step: the run cycle
// keeps the speed it had, although the runner is in the air.
TEST_F(RunnerTest, ATouchOverAButtonSkipsTheAnimationStepOfThatFrame) {
    Stand();
    input.SetUiHitTest([](Vec2 at) { return at.y < 100.0f; });
    EXPECT_FLOAT_EQ(runCycle->Speed(), game::PlayerRunningScript::kRunAnimationSpeed);
    SpaceIn(1);
    Step(2);
    ASSERT_TRUE(runner->IsInAir());
    EXPECT_FLOAT_EQ(runCycle->Speed(), 0.0f) << "the run stands still in the air";
    Land();
    runCycle->SetSpeed(0.5f);  // whatever the frame before left
    TapIn(1, {300.0f, 50.0f});
    Step(1);
    EXPECT_FLOAT_EQ(runCycle->Speed(), 0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(runCycle->Speed(), game::PlayerRunningScript::kRunAnimationSpeed);
}

TEST_F(RunnerTest, AnySolidContactReArmsBothJumpsAndWalkingOffAnEdgeKeepsTheGroundJump) {
    Stand();
    SpaceIn(1);
    SpaceIn(10);
    Step(12);
    ASSERT_TRUE(runner->IsInAir());
    ASSERT_FALSE(runner->HasAirJump());
    Land();
    EXPECT_FALSE(runner->IsInAir());
    EXPECT_TRUE(runner->HasAirJump());

    // A wall ahead: running into its side counts as landing.
    Block("Wall", runnerEntity->Position().x + 3.0f, runnerEntity->Position().x + 4.0f, 8.0f, 8.0f);
    SpaceIn(1);
    SpaceIn(6);
    Step(8);
    ASSERT_FALSE(runner->HasAirJump());
    for (int i = 0; i < 60 && !runner->HasAirJump(); ++i) Step();
    EXPECT_TRUE(runner->HasAirJump());
    EXPECT_FALSE(runner->IsInAir());
    EXPECT_GT(Feet(), 1.0f) << "re-armed by the wall, high above the ground";
}

// Each jump starts from zero vertical speed: the rise is the same whether the runner was
// falling slowly or fast when it jumped.
TEST_F(RunnerTest, JumpHeightDoesNotDependOnTheFallBeforeIt) {
    std::vector<float> rises;
    for (float fall : {0.0f, -4.0f, -15.0f}) {
        BuildRunner({0.0f, 30.0f}, false);
        Step(1);
        body->SetVelocity({0.0f, fall});
        SpaceIn(1);
        Step(1);
        EXPECT_NEAR(body->Velocity().y, kJump, 1e-4f) << "falling at " << fall;
        const float from = runnerEntity->Position().y;
        float highest = from;
        for (int i = 0; i < 100; ++i, Step()) highest = std::max(highest, runnerEntity->Position().y);
        rises.push_back(highest - from);
        runnerEntity->Remove();
        Step();
    }
    EXPECT_NEAR(rises[0], kJump * kJump / (2.0f * 9.81f * kGravityScale), 0.35f);
    EXPECT_NEAR(rises[1], rises[0], 1e-3f);
    EXPECT_NEAR(rises[2], rises[0], 1e-3f);
}

// A platform: its solid ledge first, then the zone around it that opens the ledge while the
// runner comes from below.
struct PlatformTest : RunnerTest {
    Entity* platform = nullptr;
    engine::BoxCollider* ledge = nullptr;

    void Lay(float x, float y) {
        engine.BeginBuild();
        platform = &scene.CreateEntity("Platform");
        platform->SetTag("Platform");
        platform->SetPosition({x, y, 0.0f});
        ledge = &platform->AddComponent<engine::BoxCollider>();
        ledge->Size = {8.0f, 0.4f};
        auto& zone = platform->AddComponent<engine::BoxCollider>();
        zone.IsTrigger = true;
        zone.Size = {8.0f, 1.5f};
        zone.Offset = {0.0f, -0.45f};  // from 1.2 below the ledge's middle to 0.1 above its top
        engine.EndBuild();
    }
};

TEST_F(PlatformTest, TheRunnerPassesUpThroughAPlatformAndLandsOnIt) {
    Lay(5.0f, 2.6f);  // its top at 2.8: one jump from the ground clears it
    Stand();
    SpaceIn(10);  // under the platform's left end
    bool opened = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        opened = opened || !ledge->IsAttached();
        if (opened && i > 12 && !runner->IsInAir()) break;  // landed
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ledge->IsAttached()) << "solid again once the runner left the zone";
    EXPECT_NEAR(Feet(), 2.8f, 0.05f) << "standing on the platform";
}

TEST_F(PlatformTest, LeavingTheZoneRestoresTheLedgeWhereverTheRunnerIs) {
    Lay(3.0f, 4.6f);  // top at 4.8: out of reach of one jump
    Stand();
    SpaceIn(1);
    bool opened = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        opened = opened || !ledge->IsAttached();
    }
    EXPECT_TRUE(opened) << "the rising runner opened it";
    EXPECT_TRUE(ledge->IsAttached());
    EXPECT_NEAR(Feet(), 0.0f, 0.05f) << "fell back to the ground";
}

// Cave walls are never stopped by the damage flag: a solid wall takes every heart, a cave
// trigger one; enemies hurt only while the catcher lets them.
struct HarmCase {
    const char* name;
    const char* tag;
    bool trigger;
    bool protectedByCatcher;
    int heartsLeft;
};
void PrintTo(const HarmCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.trigger ? "trigger" : "solid") << " tagged " << c.tag
         << (c.protectedByCatcher ? ", protected" : "") << ", " << c.heartsLeft << " hearts left";
}

class RunnerHarmTable : public RunnerTest, public ::testing::WithParamInterface<HarmCase> {};

TEST_P(RunnerHarmTable, WhatATouchCosts) {
    const HarmCase& c = GetParam();
    Stand();
    if (c.protectedByCatcher) catcher->setFalse();
    Entity& thing = Block("Thing", 3.0f, 3.5f, 1.6f, 1.6f, c.tag, c.trigger);
    Step(60);
    EXPECT_EQ(manager.HeartCount(), c.heartsLeft);
    EXPECT_EQ(manager.getLifeState(), c.heartsLeft <= 0);
    if (std::string(c.tag) == "Enemy" && !c.trigger && !c.protectedByCatcher) {
        EXPECT_FALSE(engine::FirstCollider(thing)->IsAttached()) << "a solid enemy cannot touch the runner again";
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, RunnerHarmTable,
                         ::testing::Values(HarmCase{"SolidCave", "Cave", false, false, 0},
                                           HarmCase{"SolidCaveWhileProtected", "Cave", false, true, 0},
                                           HarmCase{"CaveTrigger", "Cave", true, false, 2},
                                           HarmCase{"CaveTriggerWhileProtected", "Cave", true, true, 2},
                                           HarmCase{"SolidEnemy", "Enemy", false, false, 2},
                                           HarmCase{"EnemyTrigger", "Enemy", true, false, 2},
                                           HarmCase{"SolidEnemyWhileProtected", "Enemy", false, true, 3},
                                           HarmCase{"EnemyTriggerWhileProtected", "Enemy", true, true, 3},
                                           HarmCase{"Ground", "Untagged", false, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, PickupsAndTheFinishAreReportedAndThePickupShapeSwitchedOff) {
    Stand();
    Entity& gem = Block("Gem", 2.0f, 2.5f, 1.5f, 1.0f, "Gem", true);
    Entity& coin = Block("Coin", 4.0f, 4.5f, 1.5f, 1.0f, "Trinket", true);
    Block("Finish", 6.0f, 6.5f, 5.0f, 5.0f, "Finish", true);
    Step(70);
    EXPECT_EQ(manager.GemCount(), 1);
    EXPECT_EQ(manager.GetTrinketNum(), 1);
    EXPECT_FALSE(engine::FirstCollider(gem)->IsAttached());
    EXPECT_FALSE(engine::FirstCollider(coin)->IsAttached());
    EXPECT_TRUE(manager.GetFinishState());
    EXPECT_TRUE(finishPanel.ActiveSelf());
}

// Hears the time scale after the runner's frame step and before the late steps.
struct ScaleProbe : engine::Component {
    std::vector<float> seen;
    void OnFrame() override { seen.push_back(engine::Time::Scale()); }
};

// The run-down: each frame step takes the frame time off the time scale, so after a real frame
// of length r it is s·(1 − r); at 0.1 or below it is exactly 0, and it stays there.
TEST_F(RunnerTest, AfterDeathTheGameSlowsToExactlyZeroWhileTheGameOverPanelStaysUp) {
    Stand();
    engine::Time::SetScale(game::PlayerRunningScript::kLandTimeScale);
    manager.CaveHitDead();
    constexpr float kReal = 1.0f / 60.0f;
    float expected = engine::Time::Scale();
    int frames = 0;
    for (; frames < 600 && expected > 0.0f; ++frames) {
        expected -= kReal * expected;  // the frame time is the real time scaled
        if (static_cast<double>(expected) <= 0.1) expected = 0.0f;
        engine.RunFrame(kReal);
        ASSERT_NEAR(engine::Time::Scale(), expected, 1e-6f) << "frame " << frames;
        ASSERT_TRUE(gameOverPanel.ActiveSelf());
    }
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    // About 1.1·e^(−t) after t real seconds: 0.1 is passed near ln(11) ≈ 2.4 s.
    EXPECT_NEAR(frames * kReal, std::log(11.0), 0.1);
    Frames(30, kReal);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(gameOverPanel.ActiveSelf());
}

// The standstill is met in double precision: a float time scale of 0.1f lies just above the
// double 0.1 and runs on, 0.0999f lies below it and stops. A frame that took no real time takes
// nothing off the scale, so each case reaches the comparison as it is.
TEST_F(RunnerTest, TheRunDownStopsTheGameBelowTheDoubleTenthAndNotAtTheFloatOne) {
    Stand();
    manager.CaveHitDead();
    const struct {
        float scale;
        float after;
    } cases[] = {{0.1f, 0.1f}, {0.0999f, 0.0f}, {0.1001f, 0.1001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << std::setprecision(9) << c.scale);
        engine::Time::SetScale(c.scale);
        engine.RunFrame(0.0f);
        EXPECT_EQ(engine::Time::Scale(), c.after);
    }
}

TEST_F(RunnerTest, DeadAndFinishedTheRunDownComesTwiceInAFrameStep) {
    Stand();
    auto& probe = scene.CreateEntity("Probe").AddComponent<ScaleProbe>();
    Step();
    for (bool alsoFinished : {false, true}) {
        engine::Time::SetScale(1.0f);
        if (alsoFinished) manager.FinishHit();
        manager.CaveHitDead();
        probe.seen.clear();
        engine.RunFrame(0.05f);
        ASSERT_EQ(probe.seen.size(), 1u);
        EXPECT_NEAR(probe.seen[0], alsoFinished ? 0.9f : 0.95f, 1e-6f);
    }
    EXPECT_EQ(engine::Time::Scale(), 0.0f) << "the finished level is held still";
}

TEST_F(RunnerTest, FinishedTheRunnerSlowsTheGameButStillJumps) {
    Stand();
    manager.FinishHit();
    const float before = engine::Time::Scale();
    SpaceIn(1);
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_LT(engine::Time::Scale(), before);
    EXPECT_EQ(Jumps(), 1);
}

TEST_F(RunnerTest, TheThrowsOutOfTheWater) {
    struct Case {
        const char* name;
        bool withMultiplier;
        float multiplier;
        Vec2 push;
        bool cooldown;
    };
    for (const Case& c :
         {Case{"fixed", false, 0.0f, {6.0f, 8.0f}, true}, Case{"scaled", true, 1.5f, {4.5f, 6.0f}, false}}) {
        SCOPED_TRACE(c.name);
        BuildRunner({0.0f, 20.0f}, false);
        Step();
        const Vec2 before = body->Velocity();
        if (c.withMultiplier)
            runner->AddForceEffect(c.multiplier);
        else
            runner->AddForceEffect();
        EXPECT_NEAR(body->Velocity().x - before.x, c.push.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y - before.y, c.push.y, 1e-4f);
        EXPECT_EQ(runner->IsInDamageCooldown(), c.cooldown);
        Frames(110, kStep);  // 2.2 s
        EXPECT_FALSE(runner->IsInDamageCooldown());
        runnerEntity->Remove();
        Step();
    }
}

// Switched off (the character swims) and on again, the runner flies on what pushed it until it
// touches something solid; then it runs again.
TEST_F(RunnerTest, BackFromTheWaterItFliesOnThePushUntilItTouchesGround) {
    Stand();
    runnerEntity->SetActive(false);
    runnerEntity->SetPosition({10.0f, 4.0f, 0.0f});
    runnerEntity->SetActive(true);
    body->SetVelocity({0.0f, 0.0f});
    runner->AddForceEffect(2.0f);  // (6, 8)
    Step(5);
    EXPECT_FALSE(runner->IsDriven());
    EXPECT_NEAR(body->Velocity().x, 6.0f, 0.05f) << "not the run speed";
    Land();
    Step(2);
    EXPECT_TRUE(runner->IsDriven());
    EXPECT_NEAR(body->Velocity().x, kRunSpeed, 0.05f);
}

TEST_F(RunnerTest, WithoutACatcherItSaysSoOnceAndCanStillBeHurt) {
    Stand(false);
    Block("Enemy", 3.0f, 3.5f, 1.6f, 1.6f, "Enemy", true);
    Block("Enemy2", 12.0f, 12.5f, 1.6f, 1.6f, "Enemy", true);
    Step(150);
    EXPECT_EQ(log.Count("No catcher in this scene."), 1);
    EXPECT_EQ(manager.HeartCount(), 1);
}

// The runner's looks follow its flight: the jump pose while in the air, a squash as it lands,
// then the run again.
TEST_F(RunnerTest, ThePoseGoesIntoTheAirSquashesOnLandingAndRunsOn) {
    Stand();
    engine.BeginBuild();
    Entity& pose = scene.CreateEntity("Pose", runnerEntity);
    auto& poseController = pose.AddComponent<engine::AnimationController>();
    poseController.SetController(animations.Get("animations/runner_pose.json"));
    runnerEntity->AddComponent<game::RunnerLook>().Pose = &poseController;
    engine.EndBuild();
    Step(2);
    EXPECT_EQ(poseController.CurrentState(), "Ground");
    SpaceIn(1);
    Step(5);
    EXPECT_EQ(poseController.CurrentState(), "Air");
    std::vector<std::string> states;
    for (int i = 0; i < 100; ++i) {
        Step();
        const std::string state(poseController.CurrentState());
        if (states.empty() || states.back() != state) states.push_back(state);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Air", "Land", "Ground"}));
}

// The catcher: a box that runs into it takes a heart, hides the boxes and turns the runner red
// for two seconds, during which boxes do nothing; it then shows the boxes and the flash ends.
struct CatcherTest : RunnerTest {
    Entity& boxes = scene.CreateEntity("Boxes");

    CatcherTest() {
        BuildRunner({0.0f, kHalfHeight});
        runCycle->SetController(animations.Get("animations/runner_flash.json"));
        catcher->Boxes = &boxes;
        Step(2);
        engine::Time::SetScale(1.0f);  // count the cooldown in plain seconds
    }
    engine::TriggerContact BoxTouch(Entity& box) const {
        return {engine::FirstCollider(box), &box, engine::FirstCollider(*catcherEntity)};
    }
    Entity& Box(const std::string& name) {
        Entity& box = Block(name, 50.0f, 51.0f, 1.0f, 1.0f, "AboveBox");
        box.SetParent(&boxes);
        return box;
    }
};

TEST_F(CatcherTest, ABoxHitCostsAHeartThenBoxesAreHarmlessForTwoSeconds) {
    Entity& box = Box("Box1");
    catcher->OnTriggerBegin(BoxTouch(box));
    EXPECT_EQ(manager.HeartCount(), 2);
    EXPECT_FALSE(boxes.ActiveSelf());
    EXPECT_TRUE(runCycle->GetBool("red"));
    boxes.SetActive(true);
    catcher->OnTriggerBegin(BoxTouch(box));
    EXPECT_EQ(manager.HeartCount(), 2) << "within the cooldown";
    Frames(95, kStep);  // 1.9 s
    EXPECT_TRUE(runCycle->GetBool("red"));
    Frames(10, kStep);
    EXPECT_FALSE(runCycle->GetBool("red"));
    EXPECT_TRUE(boxes.ActiveSelf());
    EXPECT_TRUE(catcher->AcceptsBoxHit());
    catcher->OnTriggerBegin(BoxTouch(box));
    EXPECT_EQ(manager.HeartCount(), 1);
}

TEST_F(CatcherTest, OtherTagsAndTheDestroyersProtectionDoNothingAndDamageFlashesWithoutHidingBoxes) {
    Entity& box = Box("Box1");
    Entity& other = Block("Rock", 50.0f, 51.0f, 1.0f, 1.0f, "Cave");
    catcher->OnTriggerBegin(BoxTouch(other));
    catcher->setFalse();
    catcher->OnTriggerBegin(BoxTouch(box));
    EXPECT_EQ(manager.HeartCount(), 3);
    catcher->setTrue();
    catcher->DamageCooldownOut();
    EXPECT_TRUE(runCycle->GetBool("red"));
    EXPECT_TRUE(boxes.ActiveSelf()) << "only a box hit hides the boxes";
    catcher->OnTriggerBegin(BoxTouch(box));
    EXPECT_EQ(manager.HeartCount(), 3) << "the hurt runner's cooldown guards against boxes too";
    catcher->Boxes = nullptr;
    Frames(105, kStep);
    catcher->OnTriggerBegin(BoxTouch(box));  // no Boxes set: the hit still counts
    EXPECT_EQ(manager.HeartCount(), 2);
}

// A box met on the run, with the catcher following the runner as the level has it.
TEST_F(CatcherTest, RunningIntoABoxSideHurtsAndLandingOnItsTopDoesNot) {
    Entity& low = Block("LowBox", 4.0f, 5.0f, 1.0f, 1.0f, "AboveBox");
    low.SetParent(&boxes);
    Entity& later = Block("LaterBox", 14.0f, 15.0f, 1.0f, 1.0f, "AboveBox");
    later.SetParent(&boxes);
    int heartsAtLater = 0;
    SpaceIn(int((14.0f - 3.0f - runnerEntity->Position().x) / (kRunSpeed * kStep)));  // jump onto the later box
    for (int i = 0; i < 200; ++i) {
        Step();
        catcherEntity->SetPosition(runnerEntity->Position() + engine::Vec3(0.4f, 0.1f, 0.0f));
        if (runnerEntity->Position().x < 13.0f) heartsAtLater = manager.HeartCount();
    }
    EXPECT_EQ(heartsAtLater, 2) << "the first box, run into, cost a heart";
    EXPECT_EQ(manager.HeartCount(), 2) << "landing on the later box cost nothing";
    EXPECT_GT(runnerEntity->Position().x, 16.0f);
}

}  // namespace
