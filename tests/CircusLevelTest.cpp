#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "level/GameManager.h"
#include "menus/navigation/LastStage.h"
#include "support/CreatureWatch.h"
#include "support/HeadlessGame.h"
#include "support/LandBots.h"
#include "support/MenuPlayer.h"
#include "support/PondWatch.h"
#include "support/StoryLevelFixture.h"
#include "swimmer/PlayerEnterEffect.h"

namespace {

using testing_support::HeadlessGame;

// The levels of Dr. Locke's circus, the third stage, each at build index 10 + its number (a
// level's name ends in its number: the finish panel's Next counts on).
struct CircusLevel {
    int number;
    // Only the show tank's sea creatures come at random (the carnies run as they are placed);
    // each level is played with a seed in which they leave the tank's gem open.
    std::uint64_t seed;
    std::string Name() const { return "DrLockesCircusLevel" + std::to_string(number); }
    std::string GemKey() const { return Name() + "Gems"; }
    int BuildIndex() const { return 10 + number; }
};
void PrintTo(const CircusLevel& level, std::ostream* out) { *out << level.Name(); }

constexpr CircusLevel kCircusLevels[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
constexpr int kLastLevel = 5;
// The show tank's bed and surface, between which the swimmer's bot keeps.
constexpr float kTankBed = -22.0f;
constexpr float kTankSurface = -6.8f;

// A level opened by its build index, headless, with a fresh settings store.
struct CircusLevelTest : testing_support::StoryLevelFixture<CircusLevel> {
    std::string WhereItStopped(const testing_support::LandBot& player) {
        const engine::Entity& runner = game.Find("Runner");
        const engine::Entity& at = runner.ActiveSelf() ? runner : game.Find("Swimmer");
        return "stopped at x = " + std::to_string(at.Position().x) + ", y = " + std::to_string(at.Position().y) +
               " with " + std::to_string(manager->HeartCount()) + " hearts after " +
               std::to_string(engine::Time::RealNow()) + " s, " + std::to_string(player.Taps()) + " taps";
    }
};

// One played game per level: a good player runs it through in the time a level should take,
// takes all three gems and keeps them under the level's own key, and the finish panel leads on,
// to the next level or, from the last, to the cut scene that opens the next stage.
TEST_P(CircusLevelTest, ASkilledPlayerFinishesWithAllThreeGemsSavedAndTheFinishPanelLeadsOn) {
    testing_support::RunnerBot player(game.Engine(), kTankBed + 0.6f, kTankSurface - 0.6f);
    Open(player);
    EXPECT_EQ(manager->LevelNameGemSave, level.GemKey());
    const auto* stage = game.Find("LastStage").GetComponent<game::LastStage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Stage, 2) << "the stage select comes back on the circus";
    EXPECT_TRUE(game.Find("Runner").ActiveSelf()) << "every circus level starts on land";

    // The show tank, where a level has one: swum through from its entry gate to its exit gate,
    // with its sea creatures kept under the surface and out of its walls and bed.
    engine::Entity* entryGate = game.Engine().Scenes().ActiveScene()->FindEntity("EntryGate");
    engine::Entity& swimmer = game.Find("Swimmer");
    engine::Entity& camera = game.Find("Main Camera");
    testing_support::PondWatch watch(game.Engine(), kTankSurface);
    testing_support::CreatureWatch passing(game.Engine(), *camera.GetComponent<engine::Camera>());
    double swimSeconds = 0.0;
    for (int frames = 0;
         frames < testing_support::kMostLevelFrames && !manager->GetFinishState() && !manager->getLifeState();
         ++frames) {
        game.Frames(1);
        passing.Look();
        if (!swimmer.ActiveSelf()) continue;
        swimSeconds += 1.0 / 60.0;
        watch.Look(camera.Position().x + testing_support::kLandViewOffset, testing_support::kLandViewHalfWidth + 1.7f);
    }
    const double runSeconds = engine::Time::RealNow();
    ASSERT_TRUE(manager->GetFinishState()) << WhereItStopped(player);
    game.Frames(5);
    passing.ExpectRemovedOnceOutOfView();
    if (entryGate) {
        EXPECT_TRUE(entryGate->GetComponent<game::PlayerEnterEffect>()->HasFired());
        EXPECT_TRUE(game.Find("ExitGate").GetComponent<game::PlayerEnterEffect>()->HasFired());
        EXPECT_GT(swimSeconds, 8.0) << "a real stretch of water";
        EXPECT_GT(watch.Looks(), 100) << "creatures to meet in the tank";
        EXPECT_EQ(watch.AboveSurface() + watch.InGround(), 0) << watch.Report();
    } else {
        EXPECT_EQ(swimSeconds, 0.0) << "all on land";
    }

    EXPECT_GE(runSeconds, 45.0);
    EXPECT_LE(runSeconds, 70.0);
    EXPECT_GT(manager->HeartCount(), 0);
    EXPECT_EQ(log.Count("CAVE HIT"), 0);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_GE(manager->GetTrinketNum(), 40);

    ASSERT_EQ(manager->GemCount(), 3) << "every gem is worth the detour and can be had";
    EXPECT_EQ(game.Store().GetInt(level.GemKey(), -1), 3);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(level.GemKey(), -1), 3) << "the best count reached the file";
    for (const CircusLevel& other : kCircusLevels)
        if (other.number != level.number) {
            EXPECT_FALSE(game.Store().HasKey(other.GemKey())) << other.Name();
        }

    testing_support::MenuPlayer finger(game);
    const std::string card = "HUD/Menu/FinishPanel/Card/";
    ASSERT_TRUE(finger.RunUntil([&] { return !game.Find("HUD/Menu/FinishPanel/Locker").ActiveSelf(); }, 120));
    if (level.number < kLastLevel) {
        finger.Tap(card + "Next");
        EXPECT_EQ(finger.Scene(), "DrLockesCircusLevel" + std::to_string(level.number + 1));
        EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), level.BuildIndex() + 1);
        return;
    }
    finger.Tap(card + "NextStage");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage3Outro");
    EXPECT_EQ(finger.Scene(), "CutScene");
}

// A hasty player who jumps once at whatever is at its feet, never twice and never in time for
// what comes from above or below, loses every heart in each level.
TEST_P(CircusLevelTest, ARecklessPlayerLosesAndTheGameOverPanelShows) {
    testing_support::RecklessRunnerBot player(game.Engine(), kTankBed + 0.6f, kTankSurface - 0.6f);
    Open(player);
    const std::vector<int> heartsSeen = PlayWatchingHearts();
    ASSERT_TRUE(manager->getLifeState()) << WhereItStopped(player);
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(heartsSeen.back(), 0);
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    game.Frames(200);
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

INSTANTIATE_TEST_SUITE_P(ThirdStage, CircusLevelTest, ::testing::ValuesIn(kCircusLevels),
                         [](const ::testing::TestParamInfo<CircusLevel>& info) { return info.param.Name(); });

// The stage select's first circus level opens by way of the stage's opening cut scene, which
// reads through into DrLockesCircusLevel1 at its build index.
TEST(CircusStageTest, TheStageSelectOpensTheFirstLevelThroughItsCutScene) {
    HeadlessGame game;
    testing_support::MenuPlayer player(game);
    ASSERT_TRUE(game.Open("Menu"));
    game.Frames(1);
    player.Tap("Menu/Story");
    for (int step = 0; step < 2; ++step) player.Tap("Menu/StoryPanel/Content/Right");
    game.Frames(30);  // the card has come in
    player.Tap("Menu/StoryPanel/Content/Cards/DrLockesCircus/Content/Level1");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage2Outro");
    ASSERT_EQ(player.Scene(), "CutScene");
    const std::string next = "CutSceneCanvas/Stage2Outro/Next";
    ASSERT_TRUE(player.RunUntil(
        [&] {
            if (player.Scene() == "CutScene" && game.Find(next).ActiveInHierarchy()) player.Tap(next);
            return player.Scene() != "CutScene";
        },
        60 * 60));
    EXPECT_EQ(player.Scene(), "DrLockesCircusLevel1");
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), 11);
}

}  // namespace
