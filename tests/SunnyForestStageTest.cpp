#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "level/GameManager.h"
#include "runner/PlayerRunningScript.h"
#include "support/CreatureWatch.h"
#include "support/HeadlessGame.h"
#include "support/LandBots.h"
#include "support/MenuPlayer.h"
#include "support/PondWatch.h"
#include "support/StoryLevelFixture.h"
#include "swimmer/PlayerEnterEffect.h"
#include "world/cameras/FollowObjectScipt.h"
#include "world/creatures/ObjectManagerScript.h"

namespace {

using testing_support::HeadlessGame;

// The second stage's levels after the first, each at the build index after the one before (the
// first is at 6), with how long a good player takes over each in real seconds, and the water its
// swimmer keeps within.
struct ForestLevel {
    int number;
    // The sea creatures come at random; the skilled run is played with this seed, one in which
    // they leave the gem under water open (tools/sunnyforest_levels.py's ponds are tuned over many).
    std::uint64_t seed;
    float pondBed;
    float pondSurface;
    std::string Name() const { return "SunnyForestLevel" + std::to_string(number); }
    std::string GemKey() const { return Name() + "Gems"; }
    int BuildIndex() const { return 5 + number; }
};
void PrintTo(const ForestLevel& level, std::ostream* out) { *out << level.Name(); }

constexpr ForestLevel kForestLevels[] = {
    {2, 2, -19.0f, -6.8f}, {3, 3, -20.0f, -6.8f}, {4, 4, -22.0f, -6.8f}, {5, 1, -20.0f, -6.8f}};
constexpr int kLastLevel = 5;
constexpr double kShortestRun = 45.0;
constexpr double kLongestRun = 70.0;
// A level played headless from the real build list, with a fresh settings store.
struct SunnyForestStageTest : testing_support::StoryLevelFixture<ForestLevel> {
    // The level's sea creature spawners, one for each pond.
    std::vector<engine::Entity*> Spawners() {
        std::vector<engine::Entity*> found;
        for (engine::Entity* child : game.Find("Main Camera").Children())
            if (child->GetComponent<game::ObjectManagerScript>()) found.push_back(child);
        return found;
    }
    std::vector<game::PlayerEnterEffect*> Gates() {
        std::vector<game::PlayerEnterEffect*> found;
        for (engine::Entity* e : game.Engine().Scenes().ActiveScene()->RootEntities())
            if (auto* gate = e->GetComponent<game::PlayerEnterEffect>()) found.push_back(gate);
        return found;
    }
    // Where the character is: the runner while it runs, the swimmer while it swims.
    engine::Entity& Character() {
        engine::Entity& runner = game.Find("Runner");
        return runner.ActiveSelf() ? runner : game.Find("Swimmer");
    }
};

TEST_P(SunnyForestStageTest, TheLevelSitsAtTheBuildIndexOfItsNumberAndStartsOnLandWithItsPondsStill) {
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    ASSERT_TRUE(game.Engine().Scenes().LoadScene(level.BuildIndex()));
    game.Frames(2);
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneName(), level.Name());
    manager = game.Find("GameManager").GetComponent<game::GameManager>();
    EXPECT_EQ(manager->LevelNameGemSave, level.GemKey());
    EXPECT_TRUE(game.Find("Runner").ActiveSelf());
    EXPECT_FALSE(game.Find("Swimmer").ActiveSelf());
    const auto spawners = Spawners();
    EXPECT_FALSE(spawners.empty());
    for (engine::Entity* spawner : spawners) EXPECT_FALSE(spawner->ActiveSelf()) << spawner->Name();
    const auto gates = Gates();
    EXPECT_EQ(gates.size(), 2 * spawners.size()) << "an entry and an exit for every pond";
    EXPECT_FLOAT_EQ(engine::Time::Scale(), game::PlayerRunningScript::kLandTimeScale);
    EXPECT_EQ(game.Engine().FindAllWithTag("Gem").size(), 3u);
    EXPECT_EQ(manager->GEMS.size(), 3u);
    EXPECT_EQ(manager->showColectedGems.size(), 3u);
}

// A good player runs, swims and runs again to the finish, takes all three gems on the way, and
// the finish panel leads on: to the next level, or from the last one to the next stage.
TEST_P(SunnyForestStageTest, ASkilledPlayerFinishesWithAllThreeGemsSavedAndTheFinishPanelLeadsOn) {
    testing_support::RunnerBot player(game.Engine(), level.pondBed + 0.6f, level.pondSurface - 0.6f);
    Open(player);
    const auto spawners = Spawners();
    auto& camera = *game.Find("Main Camera").GetComponent<game::FollowObjectScipt>();
    engine::Entity& swimmer = game.Find("Swimmer");
    engine::Entity& runner = game.Find("Runner");
    bool formsAgree = true;  // the spawners and the camera's height-following go with the swimmer
    testing_support::PondWatch creatures(game.Engine(), level.pondSurface);
    testing_support::CreatureWatch passing(game.Engine(), *game.Find("Main Camera").GetComponent<engine::Camera>());
    int frames = 0;
    double swimming = 0.0;
    for (; frames < testing_support::kMostLevelFrames && !manager->GetFinishState() && !manager->getLifeState();
         ++frames) {
        game.Frames(1);
        passing.Look();
        const bool swims = swimmer.ActiveSelf();
        formsAgree = formsAgree && swims != runner.ActiveSelf() && camera.FollowY == swims;
        for (engine::Entity* spawner : spawners) formsAgree = formsAgree && (!spawner->ActiveSelf() || swims);
        if (swims) {
            swimming += HeadlessGame::kFrame;
            creatures.Look(game.Find("Main Camera").Position().x + testing_support::kLandViewOffset,
                           testing_support::kLandViewHalfWidth + 1.7f);
        }
    }
    const double runSeconds = engine::Time::RealNow();
    ASSERT_TRUE(manager->GetFinishState())
        << "stopped at x = " << Character().Position().x << ", y = " << Character().Position().y << " with "
        << manager->HeartCount() << " hearts after " << runSeconds << " s";
    game.Frames(120);

    passing.ExpectRemovedOnceOutOfView();
    for (const game::PlayerEnterEffect* gate : Gates()) EXPECT_TRUE(gate->HasFired()) << gate->GetEntity().Name();
    EXPECT_TRUE(formsAgree);
    EXPECT_GT(swimming, 8.0) << "a real stretch of water";
    // Creatures come into the water while the swimmer is in it, and keep under the surface and out
    // of the bed, the rocks and the ramp up to the exit.
    EXPECT_GT(creatures.Looks(), 0);
    EXPECT_EQ(creatures.AboveSurface(), 0) << creatures.Report();
    EXPECT_EQ(creatures.InGround(), 0) << creatures.Report();
    EXPECT_GE(runSeconds, kShortestRun);
    EXPECT_LE(runSeconds, kLongestRun);
    EXPECT_GT(manager->HeartCount(), 0);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_EQ(log.Count("CAVE HIT"), 0);
    EXPECT_GE(manager->GetTrinketNum(), 60);

    ASSERT_EQ(manager->GemCount(), 3) << "every gem can be had";
    EXPECT_EQ(game.Store().GetInt(level.GemKey(), -1), 3);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(level.GemKey(), -1), 3) << "the best count reached the file";
    for (int other = 1; other <= kLastLevel; ++other)
        if (other != level.number) {
            EXPECT_FALSE(game.Store().HasKey("SunnyForestLevel" + std::to_string(other) + "Gems"));
        }

    testing_support::MenuPlayer finger(game);
    const std::string card = "HUD/Menu/FinishPanel/Card/";
    ASSERT_TRUE(finger.RunUntil([&] { return !game.Find("HUD/Menu/FinishPanel/Locker").ActiveSelf(); }, 120));
    const bool nextIsMade = std::any_of(std::begin(kForestLevels), std::end(kForestLevels),
                                        [&](const ForestLevel& other) { return other.number == level.number + 1; });
    if (level.number < kLastLevel && nextIsMade) {
        finger.Tap(card + "Next");
        EXPECT_EQ(finger.Scene(), "SunnyForestLevel" + std::to_string(level.number + 1));
        return;
    }
    if (level.number < kLastLevel) return;
    // The stage's last level leads to the cut scene that closes the stage and opens the next one.
    finger.Tap(card + "NextStage");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage2Outro");
    EXPECT_EQ(finger.Scene(), "CutScene");
}

// A hasty player, who only ever jumps once and only at what is right before its feet, does not get
// through: every level asks for the air jump and for timing.
TEST_P(SunnyForestStageTest, AHastyPlayerLosesItsHeartsAndTheGameOverPanelShows) {
    testing_support::RecklessRunnerBot player(game.Engine(), level.pondBed + 0.6f, level.pondSurface - 0.6f);
    Open(player);
    const std::vector<int> heartsSeen = PlayWatchingHearts();
    ASSERT_TRUE(manager->getLifeState()) << "reached x = " << Character().Position().x;
    game.Frames(200);
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(std::max(heartsSeen.back(), 0), 0);
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

INSTANTIATE_TEST_SUITE_P(SecondStage, SunnyForestStageTest, ::testing::ValuesIn(kForestLevels),
                         [](const ::testing::TestParamInfo<ForestLevel>& info) { return info.param.Name(); });

}  // namespace
