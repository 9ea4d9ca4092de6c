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
#include "menus/navigation/LastStage.h"
#include "runner/KillMeOnCave.h"
#include "support/CreatureWatch.h"
#include "support/HeadlessGame.h"
#include "support/LandBots.h"
#include "support/MenuPlayer.h"
#include "support/PondWatch.h"
#include "support/StoryLevelFixture.h"
#include "swimmer/PlayerEnterEffect.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::MenuPlayer;

// The levels of the night wood, each at the build index after the circus's last, and how many
// black swamps each crosses (tools/darkforest_levels.py lays them out).
struct WoodLevel {
    int number;
    int swamps;
    // Bogles that run into a stone ahead of the runner and are gone.
    int stoneBogles;
    // The swamps' gators and eels come at random; each run is played with a fixed seed so that a
    // failure can be replayed frame for frame (over seeds 1 to 8 the bot took every gem and the
    // creatures kept to the water).
    std::uint64_t seed;
    std::string Name() const { return "DarkForestLevel" + std::to_string(number); }
    std::string GemKey() const { return Name() + "Gems"; }
    int BuildIndex() const { return 15 + number; }
};
void PrintTo(const WoodLevel& level, std::ostream* out) { *out << level.Name(); }

constexpr WoodLevel kWoodLevels[] = {{1, 0, 0, 1}, {2, 1, 0, 2}, {3, 0, 1, 3}, {4, 2, 0, 4}, {5, 2, 1, 5}};
constexpr int kLastLevel = 5;
// A swamp's bed and its surface.
constexpr float kSwampBed = -22.0f;
constexpr float kSwampSurface = -6.8f;

// A level played headless from the real build list, with a fresh settings store.
struct DarkForestLevelTest : testing_support::StoryLevelFixture<WoodLevel> {
    // The names of the bogles that are gone when they run into a stone.
    std::vector<std::string> StoneBogles() {
        std::vector<std::string> names;
        for (engine::Entity* e : game.Engine().FindAllWithTag("Enemy"))
            if (e->GetComponent<game::KillMeOnCave>()) names.push_back(e->Name());
        return names;
    }
    // The gates of each swamp: "EntryGate", "EntryGate2", ...
    std::vector<game::PlayerEnterEffect*> Gates(const std::string& kind) {
        std::vector<game::PlayerEnterEffect*> gates;
        for (int k = 1; k <= level.swamps; ++k)
            gates.push_back(
                game.Find(kind + (k == 1 ? "" : std::to_string(k))).GetComponent<game::PlayerEnterEffect>());
        return gates;
    }
};

// One played game a level: the skilled player runs (and swims) it through, takes every gem, and
// the finish panel leads on to the next level, or from the last one to the next stage.
TEST_P(DarkForestLevelTest, ASkilledPlayerFinishesWithEveryGemSavedAndTheFinishPanelLeadsOn) {
    testing_support::RunnerBot player(game.Engine(), kSwampBed + 0.6f, kSwampSurface - 0.6f);
    Open(player);
    EXPECT_EQ(manager->LevelNameGemSave, level.GemKey());
    EXPECT_EQ(game.Find("LastStage").GetComponent<game::LastStage>()->Stage, 3);
    EXPECT_EQ(log.Count("No catcher in this scene."), 0);
    EXPECT_EQ(game.Engine().FindAllWithTag("Gem").size(), 3u);
    EXPECT_EQ(manager->GEMS.size(), manager->showColectedGems.size());
    const std::vector<std::string> stoneBogles = StoneBogles();
    EXPECT_EQ(static_cast<int>(stoneBogles.size()), level.stoneBogles);
    // Such a bogle is gone at its stone before the runner gets there: a runner that passes one
    // has jumped it, or the stone and the bogle held up against it.
    std::string passedAlive;
    const auto entries = Gates("EntryGate");
    const auto exits = Gates("ExitGate");

    testing_support::PondWatch watch(game.Engine(), kSwampSurface);
    engine::Entity& camera = game.Find("Main Camera");
    testing_support::CreatureWatch passing(game.Engine(), *camera.GetComponent<engine::Camera>());
    engine::Entity& runner = game.Find("Runner");
    engine::Entity* swimmer = level.swamps > 0 ? &game.Find("Swimmer") : nullptr;
    for (int frames = 0;
         frames < testing_support::kMostLevelFrames && !manager->GetFinishState() && !manager->getLifeState();
         ++frames) {
        game.Frames(1);
        passing.Look();
        if (swimmer && swimmer->ActiveSelf())
            watch.Look(camera.Position().x + testing_support::kLandViewOffset,
                       testing_support::kLandViewHalfWidth + 1.7f);
        for (const std::string& name : stoneBogles) {
            const engine::Entity* bogle = game.Engine().Scenes().ActiveScene()->FindEntity(name);
            if (bogle && runner.Position().x > bogle->Position().x && passedAlive.empty()) passedAlive = name;
        }
    }
    const double runSeconds = engine::Time::RealNow();
    const engine::Entity& at = runner.ActiveSelf() || !swimmer ? runner : *swimmer;
    ASSERT_TRUE(manager->GetFinishState())
        << "stopped at x = " << at.Position().x << ", y = " << at.Position().y << " with " << manager->HeartCount()
        << " hearts after " << runSeconds << " s, " << player.Taps() << " taps";
    game.Frames(5);

    passing.ExpectRemovedOnceOutOfView();
    EXPECT_GE(runSeconds, 45.0);
    EXPECT_LE(runSeconds, 70.0);
    EXPECT_GT(manager->HeartCount(), 0);
    EXPECT_EQ(log.Count("CAVE HIT"), 0);
    EXPECT_GE(manager->GetTrinketNum(), 40);
    EXPECT_EQ(passedAlive, "") << "a bogle passed before it met its stone";
    for (auto* gate : entries) EXPECT_TRUE(gate->HasFired()) << "every swamp is swum";
    for (auto* gate : exits) EXPECT_TRUE(gate->HasFired()) << "and left by its way out";
    if (level.swamps > 0) {
        EXPECT_GT(watch.Looks(), 50) << "creatures to meet in the swamps";
        EXPECT_EQ(watch.AboveSurface(), 0) << watch.Report();
        EXPECT_EQ(watch.InGround(), 0) << watch.Report();
    } else {
        EXPECT_EQ(game.Engine().FindAllWithTag("WaweOff").size(), 0u) << "a dry level has no swamp markers";
    }

    ASSERT_EQ(manager->GemCount(), 3) << "every gem can be had";
    EXPECT_EQ(game.Store().GetInt(level.GemKey(), -1), 3);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(level.GemKey(), -1), 3) << "the best count reached the file";
    for (const WoodLevel& other : kWoodLevels) {
        if (other.number != level.number) {
            EXPECT_FALSE(game.Store().HasKey(other.GemKey())) << "only this level's key is written";
        }
    }

    // The finish panel holds taps off until it has come in, then offers the way on.
    MenuPlayer finger(game);
    const std::string card = "HUD/Menu/FinishPanel/Card/";
    ASSERT_TRUE(finger.RunUntil([&] { return !game.Find("HUD/Menu/FinishPanel/Locker").ActiveSelf(); }, 120));
    if (level.number < kLastLevel) {
        finger.Tap(card + "Next");
        EXPECT_EQ(finger.Scene(), "DarkForestLevel" + std::to_string(level.number + 1));
        return;
    }
    // The stage's last level leads to the cut scene that opens the next stage.
    finger.Tap(card + "NextStage");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage4Outro");
    EXPECT_EQ(finger.Scene(), "CutScene");
}

// A player who never jumps meets a bramble and then a standing stone before any swamp: the
// bramble costs a heart, the stone all that are left, and the game-over panel shows with nothing
// saved.
TEST_P(DarkForestLevelTest, APlayerWhoNeverJumpsLosesEarlyAndSavesNothing) {
    engine::ScriptedInputSource never;
    Open(never);
    const std::vector<int> heartsSeen = PlayWatchingHearts(false);
    ASSERT_TRUE(manager->getLifeState());
    // A bramble (and in some levels a bogle) takes one heart at a time; the stone takes the rest.
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(heartsSeen.back(), 0);
    EXPECT_GE(heartsSeen.size(), 3u) << "hurt before the stone";
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    EXPECT_EQ(log.Count("CAVE HIT"), 1);
    EXPECT_LT(game.Find("Runner").Position().x, 70.0f);
    EXPECT_FALSE(manager->GetFinishState());
    for (int i = 0; i < 400 && engine::Time::Scale() > 0.0f; ++i) game.Frames(1);
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

// A hasty player, who jumps once whenever something is just ahead and never uses the air jump,
// does not get through the wood: each level has a standing stone too tall for one jump, or more
// brambles in its way than it has hearts.
TEST_P(DarkForestLevelTest, AHastyPlayerWhoNeverJumpsTwiceLosesBeforeTheFinish) {
    testing_support::RecklessRunnerBot player(game.Engine(), kSwampBed + 0.6f, kSwampSurface - 0.6f);
    Open(player);
    const std::vector<int> heartsSeen = PlayWatchingHearts();
    ASSERT_TRUE(manager->getLifeState()) << "finished with " << manager->HeartCount() << " hearts";
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(std::max(heartsSeen.back(), 0), 0);
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

INSTANTIATE_TEST_SUITE_P(FourthStage, DarkForestLevelTest, ::testing::ValuesIn(kWoodLevels),
                         [](const ::testing::TestParamInfo<WoodLevel>& info) { return info.param.Name(); });

// The stage select's card for the wood opens its first level through the cut scene that tells
// how the two friends came there.
TEST(DarkForestStageSelectTest, TheFirstLevelOpensFromTheStageSelectThroughItsCutScene) {
    engine::LogCapture quiet;
    HeadlessGame game;
    MenuPlayer player(game);
    ASSERT_TRUE(game.Open("Menu"));
    game.Frames(1);
    player.Tap("Menu/Story");
    for (int stage = 0; stage < 3; ++stage) player.Tap("Menu/StoryPanel/Content/Right");
    game.Frames(30);  // the card has come in
    player.Tap("Menu/StoryPanel/Content/Cards/DarkForest/Content/Level1");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage3Outro");
    ASSERT_EQ(player.Scene(), "CutScene");
    const std::string next = "CutSceneCanvas/Stage3Outro/Next";
    ASSERT_TRUE(player.RunUntil(
        [&] {
            if (player.Scene() == "CutScene" && game.Find(next).ActiveInHierarchy()) player.Tap(next);
            return player.Scene() != "CutScene";
        },
        60 * 60));
    EXPECT_EQ(player.Scene(), "DarkForestLevel1");
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), 16);
}

}  // namespace
