#include <gtest/gtest.h>

#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "level/GameManager.h"
#include "runner/PlayerRunningScript.h"
#include "support/CreatureWatch.h"
#include "support/HeadlessGame.h"
#include "support/LandBots.h"
#include "support/PondWatch.h"
#include "swimmer/PlayerEnterEffect.h"
#include "world/cameras/FollowObjectScipt.h"

namespace {

using testing_support::HeadlessGame;

constexpr const char* kLevel = "SunnyForestLevel1";
constexpr const char* kGemKey = "SunnyForestLevel1Gems";
constexpr int kBuildIndex = 6;
// The pond under the land: its bed and its surface.
constexpr float kPondBed = -22.0f;
constexpr float kPondSurface = -6.8f;
// The camera's view: its centre this far right of the camera, this far either side of it.
constexpr float kViewOffset = 3.0f;
constexpr float kViewHalfWidth = 6.0f;
// Longer than any run of the level, so a player that stops short shows as a failure.
constexpr int kMostFrames = 90 * 60;

// The level played headless from the real build list, with a fresh settings store.
struct SunnyForestLevelTest : ::testing::Test {
    engine::LogCapture log;
    HeadlessGame game{testing_support::HeadlessGameOptions().Seeded(3)};
    game::GameManager* manager = nullptr;

    void Open(engine::InputSource& player) {
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Engine().Scenes().LoadScene(kBuildIndex));
        game.Frames(1);
        ASSERT_EQ(game.Engine().Scenes().ActiveSceneName(), kLevel);
        manager = game.Find("GameManager").GetComponent<game::GameManager>();
        ASSERT_NE(manager, nullptr);
    }
};

TEST_F(SunnyForestLevelTest, TheLevelSitsAtItsIndexKeepsItsGemsUnderItsNameAndStartsOnLand) {
    engine::ScriptedInputSource idle;
    Open(idle);
    game.Frames(1);  // the runner's start-up
    EXPECT_EQ(manager->LevelNameGemSave, std::string(kLevel) + "Gems");
    EXPECT_TRUE(game.Find("Runner").ActiveSelf());
    EXPECT_FALSE(game.Find("Swimmer").ActiveSelf());
    EXPECT_FALSE(game.Find("Main Camera/Spawner").ActiveSelf()) << "no sea creatures on land";
    EXPECT_FALSE(game.Find("Main Camera").GetComponent<game::FollowObjectScipt>()->FollowY)
        << "on land the camera keeps its height; the gates turn vertical following on and off";
    EXPECT_FLOAT_EQ(engine::Time::Scale(), game::PlayerRunningScript::kLandTimeScale);
    EXPECT_EQ(log.Count("No catcher in this scene."), 0);
    // Every gem of the level has an icon in the heads-up display and on the finish panel.
    EXPECT_EQ(game.Engine().FindAllWithTag("Gem").size(), manager->GEMS.size());
    EXPECT_EQ(manager->GEMS.size(), manager->showColectedGems.size());
}

// The game as a player meets it: a click (the mouse stands in for a finger) and the Space key
// jump; a tap on the pause button pauses and does not jump.
TEST_F(SunnyForestLevelTest, AClickOrSpaceJumpsAndATapOnThePauseButtonDoesNot) {
    engine::ScriptedInputSource script;
    Open(script);
    game.Frames(2);
    const auto& runner = *game.Find("Runner").GetComponent<game::PlayerRunningScript>();
    const auto landed = [&] {
        for (int i = 0; i < 120 && runner.IsInAir(); ++i) game.Frames(1);
        return !runner.IsInAir();
    };
    const auto next = [&] { return engine::Time::FrameCount() + 1; };
    script.MouseHold(next(), next() + 1, {225.0f, 500.0f});
    game.Frames(2);
    EXPECT_TRUE(runner.IsInAir()) << "a click jumps";
    ASSERT_TRUE(landed());
    script.Key(next(), engine::Key::Space);
    game.Frames(2);
    EXPECT_TRUE(runner.IsInAir()) << "Space jumps";
    ASSERT_TRUE(landed());
    const engine::Vec2 pauseButton{410.0f, 92.0f};  // its middle in the 450 x 750 window
    ASSERT_TRUE(game.Input().IsOverUi(pauseButton));
    script.Tap(next(), pauseButton);
    game.Frames(3);
    EXPECT_FALSE(runner.IsInAir());
    EXPECT_EQ(engine::Time::Scale(), 0.0f) << "the level is paused";
}

TEST_F(SunnyForestLevelTest, ASkilledPlayerRunsSwimsAndRunsToTheFinishWithItsGemsSaved) {
    testing_support::RunnerBot player(game.Engine(), kPondBed + 0.6f, kPondSurface - 0.6f);
    Open(player);
    auto& entry = *game.Find("EntryGate").GetComponent<game::PlayerEnterEffect>();
    auto& exit = *game.Find("ExitGate").GetComponent<game::PlayerEnterEffect>();
    engine::Entity& spawner = game.Find("Main Camera/Spawner");
    auto& camera = *game.Find("Main Camera").GetComponent<game::FollowObjectScipt>();
    engine::Entity& runner = game.Find("Runner");
    engine::Entity& swimmer = game.Find("Swimmer");

    testing_support::PondWatch watch(game.Engine(), kPondSurface);
    engine::Entity& cameraEntity = game.Find("Main Camera");
    testing_support::CreatureWatch passing(game.Engine(), *cameraEntity.GetComponent<engine::Camera>());
    bool formsAgree = true;  // the spawner and the camera's height-following go with the swimmer
    double swimStart = 0.0;
    double swimEnd = 0.0;
    int frames = 0;
    for (; frames < kMostFrames && !manager->GetFinishState() && !manager->getLifeState(); ++frames) {
        game.Frames(1);
        passing.Look();
        const bool swims = swimmer.ActiveSelf();
        formsAgree =
            formsAgree && swims != runner.ActiveSelf() && spawner.ActiveSelf() == swims && camera.FollowY == swims;
        if (swims) watch.Look(cameraEntity.Position().x + kViewOffset, kViewHalfWidth + 1.7f);
        if (swims && swimStart == 0.0) swimStart = engine::Time::RealNow();
        if (!swims && swimStart > 0.0 && swimEnd == 0.0) swimEnd = engine::Time::RealNow();
    }
    const double runSeconds = engine::Time::RealNow();
    const engine::Entity& at = runner.ActiveSelf() ? runner : swimmer;
    ASSERT_TRUE(manager->GetFinishState())
        << "stopped at x = " << at.Position().x << ", y = " << at.Position().y << " with " << manager->HeartCount()
        << " hearts after " << runSeconds << " s, " << player.Taps() << " taps";
    game.Frames(120);

    EXPECT_TRUE(entry.HasFired());
    EXPECT_TRUE(exit.HasFired());
    EXPECT_TRUE(formsAgree);
    passing.ExpectRemovedOnceOutOfView();
    EXPECT_GT(swimEnd - swimStart, 8.0) << "a real stretch of water";
    EXPECT_GT(watch.Looks(), 100) << "creatures to meet in the pond";
    EXPECT_EQ(watch.AboveSurface() + watch.InGround(), 0) << watch.Report();
    EXPECT_GE(runSeconds, 45.0);
    EXPECT_LE(runSeconds, 70.0);
    EXPECT_GT(manager->HeartCount(), 0);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_EQ(log.Count("CAVE HIT"), 0);

    const int gems = manager->GemCount();
    EXPECT_EQ(gems, 3) << "the detours are there to be taken";
    EXPECT_EQ(game.Store().GetInt(kGemKey, -1), gems);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(kGemKey, -1), gems) << "the best count reached the file";
    EXPECT_GE(manager->GetTrinketNum(), 40);
}

// The pond's sharks and barracudas keep to the water wherever the random draws put them: no body
// in view reaches above the surface or into the bed, the banks or the rocks, while a skilled
// player swims through and still takes every gem.
// One game at a time: each seed opens its own.
TEST(SunnyForestPondTest, CreaturesInThePondStayUnderTheSurfaceAndOutOfTheBanks) {
    engine::LogCapture quiet;
    for (const std::uint64_t seed : {1u, 2u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HeadlessGame run(testing_support::HeadlessGameOptions().Seeded(seed));
        testing_support::RunnerBot player(run.Engine(), kPondBed + 0.6f, kPondSurface - 0.6f);
        run.Input().SetSource(&player);
        ASSERT_TRUE(run.Engine().Scenes().LoadScene(kBuildIndex));
        run.Frames(1);
        auto& gameManager = *run.Find("GameManager").GetComponent<game::GameManager>();
        engine::Entity& camera = run.Find("Main Camera");
        engine::Entity& swimmer = run.Find("Swimmer");
        testing_support::PondWatch watch(run.Engine(), kPondSurface);
        for (int frame = 0; frame < kMostFrames && !gameManager.GetFinishState() && !gameManager.getLifeState();
             ++frame) {
            run.Frames(1);
            if (swimmer.ActiveSelf()) watch.Look(camera.Position().x + kViewOffset, kViewHalfWidth + 1.7f);
        }
        EXPECT_TRUE(gameManager.GetFinishState());
        EXPECT_EQ(gameManager.GemCount(), 3) << "no draw of the creatures costs the skilled player a gem";
        EXPECT_GT(watch.Looks(), 100) << "creatures to meet in the pond";
        EXPECT_EQ(watch.AboveSurface(), 0) << watch.Report();
        EXPECT_EQ(watch.InGround(), 0) << watch.Report();
    }
}

// The skilled player until the runner reaches `at`, then, once it is on the ground, a jump and a
// quick second tap for the jump in the air; after that nothing more.
class DoubleJumpAt : public engine::InputSource {
public:
    DoubleJumpAt(engine::Engine& engine, float at)
        : bot_(engine, kPondBed + 0.6f, kPondSurface - 0.6f), engine_(engine), at_(at) {}

    std::vector<engine::InputEvent> Poll(std::uint64_t frame) override {
        if (!jumpedAt_) {
            engine::Entity* runner = engine_.FindWithTag("Player");
            const auto* script = runner ? runner->GetComponent<game::PlayerRunningScript>() : nullptr;
            if (!script || runner->Position().x < at_) return bot_.Poll(frame);
            if (script->IsInAir()) return {};
            jumpedAt_ = frame;
            return Tap(1);
        }
        if (frame == jumpedAt_ + 12) return Tap(2);
        return {};
    }

private:
    static std::vector<engine::InputEvent> Tap(std::int64_t finger) {
        std::vector<engine::InputEvent> events(2);
        events[0].type = engine::InputEvent::Type::FingerDown;
        events[1].type = engine::InputEvent::Type::FingerUp;
        for (auto& e : events) e.fingerId = 1000 + finger, e.position = {360.0f, 800.0f};
        return events;
    }

    testing_support::RunnerBot bot_;
    engine::Engine& engine_;
    float at_;
    std::uint64_t jumpedAt_ = 0;
};

// The cave teaches before it punishes: a jump in the air at its way in meets the thorns hanging
// there (a heart) and the bare rock over them, and the runner runs on; the same jump further in
// meets the points, which end the run.
TEST(SunnyForestCaveTest, AJumpInTheAirCostsAHeartAtTheWayInAndTheRunFurtherIn) {
    struct Case {
        float at;
        bool dies;
    };
    for (const Case c : {Case{204.0f, false}, Case{217.0f, true}}) {
        SCOPED_TRACE("a double jump from x = " + std::to_string(c.at));
        engine::LogCapture quiet;
        HeadlessGame run(testing_support::HeadlessGameOptions().Seeded(3));
        DoubleJumpAt player(run.Engine(), c.at);
        run.Input().SetSource(&player);
        ASSERT_TRUE(run.Engine().Scenes().LoadScene(kBuildIndex));
        run.Frames(1);
        auto& gameManager = *run.Find("GameManager").GetComponent<game::GameManager>();
        engine::Entity& runner = run.Find("Runner");
        int heartsBefore = 0;
        for (int frame = 0; frame < kMostFrames && runner.Position().x < c.at; ++frame) {
            heartsBefore = gameManager.HeartCount();
            run.Frames(1);
        }
        ASSERT_GE(runner.Position().x, c.at);
        run.Frames(100);  // the jump, up through what hangs above, and down again
        EXPECT_EQ(gameManager.getLifeState(), c.dies);
        if (!c.dies) {
            EXPECT_EQ(gameManager.HeartCount(), heartsBefore - 1) << "the thorns take one heart";
        }
        EXPECT_EQ(quiet.Count("CAVE HIT"), c.dies ? 1 : 0);
    }
}

// Running on without ever jumping: the first thorn bush costs a heart, the first rock all of
// them; the game then slows to a standstill under the game-over panel.
TEST_F(SunnyForestLevelTest, APlayerWhoNeverJumpsDiesOnASolidRockAndTheGameComesToRest) {
    engine::ScriptedInputSource never;
    Open(never);
    int heartsBeforeDeath = 3;
    int frames = 0;
    for (; frames < kMostFrames && !manager->getLifeState(); ++frames) {
        heartsBeforeDeath = manager->HeartCount();
        game.Frames(1);
    }
    ASSERT_TRUE(manager->getLifeState());
    EXPECT_EQ(heartsBeforeDeath, 2) << "one heart to the bush, then all to the rock";
    EXPECT_EQ(log.Count("CAVE HIT"), 1);
    EXPECT_EQ(manager->HeartCount(), 0);
    EXPECT_LT(game.Find("Runner").Position().x, 50.0f);
    int restFrames = 0;
    for (; restFrames < 400 && engine::Time::Scale() > 0.0f; ++restFrames) game.Frames(1);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_NEAR(restFrames / 60.0, 2.4, 0.2) << "about 2.4 s of real time from 1.1 to rest";
    // Still driven forward while the game slows, the dead runner stays pressed against the
    // rock's front: it does not climb it and touch it anew (a second death sound and burst).
    EXPECT_EQ(log.Count("CAVE HIT"), 1);
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Store().HasKey(kGemKey));
}

}  // namespace
