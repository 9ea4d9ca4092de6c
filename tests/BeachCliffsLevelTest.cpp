#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "level/GameManager.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/LastStage.h"
#include "runner/PlayerRunningScript.h"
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

// The last stage of the story: runs over the sand and the cliffs, swims through coves.
struct StageLevel {
    int number;
    int coves;
    // The coves' creatures come at random; the skilled run is played with this seed, in which
    // they leave every gem open (the layouts were played over seeds 1 to 9 with level_shots).
    std::uint64_t seed;
    std::string Name() const { return "BeachCliffsLevel" + std::to_string(number); }
    std::string GemKey() const { return Name() + "Gems"; }
    int BuildIndex() const { return 20 + number; }
};
void PrintTo(const StageLevel& level, std::ostream* out) { *out << level.Name(); }

constexpr StageLevel kStageLevels[] = {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 2, 3}, {5, 2, 3}};
constexpr int kLastLevel = 5;
constexpr int kBeachCliffsStage = 4;
// Every cove has its bed and its surface at these heights.
constexpr float kCoveBed = -22.0f;
constexpr float kCoveSurface = -6.8f;
const std::string kFinishCard = "HUD/Menu/FinishPanel/Card/";

// A level played headless from the real build list, with a fresh settings store.
struct BeachCliffsLevelTest : testing_support::StoryLevelFixture<StageLevel> {
    // Each cove's way in and way out: EntryGate and ExitGate, then EntryGate2 and ExitGate2.
    std::vector<game::PlayerEnterEffect*> Gates() {
        std::vector<game::PlayerEnterEffect*> gates;
        for (int cove = 1; cove <= level.coves; ++cove) {
            const std::string suffix = cove == 1 ? "" : std::to_string(cove);
            for (const char* way : {"EntryGate", "ExitGate"}) {
                auto* gate = game.Find(way + suffix).GetComponent<game::PlayerEnterEffect>();
                EXPECT_NE(gate, nullptr) << way << suffix;
                if (gate) gates.push_back(gate);
            }
        }
        return gates;
    }
};

// One played game per level: a skilled player runs, swims and runs to the finish, every gate on
// the way crossed and every gem taken; then the finish leads on, to the next level by name, or
// from the story's last level straight to its closing cut scene.
TEST_P(BeachCliffsLevelTest, ASkilledPlayerFinishesWithEveryGemAndTheFinishLeadsOn) {
    testing_support::RunnerBot player(game.Engine(), kCoveBed + 0.6f, kCoveSurface - 0.6f);
    Open(player);
    EXPECT_EQ(manager->LevelNameGemSave, level.GemKey());
    EXPECT_EQ(manager->LastStage, level.number == kLastLevel) << "only the story's last level ends it";
    EXPECT_EQ(game.Find("LastStage").GetComponent<game::LastStage>()->Stage, kBeachCliffsStage);
    EXPECT_TRUE(game.Find("Runner").ActiveSelf()) << "it starts on land";
    EXPECT_FALSE(game.Find("Swimmer").ActiveSelf());
    EXPECT_EQ(game.Engine().FindAllWithTag("Gem").size(), manager->GEMS.size());
    EXPECT_EQ(manager->GEMS.size(), 3u);
    const auto gates = Gates();
    ASSERT_EQ(gates.size(), 2u * level.coves);
    // The finish panel leads on to the next level, or on the last one to the story's end, which
    // the level opens by itself in the frame it is finished in.
    EXPECT_EQ(game.Find("HUD").GetComponent<game::InGameMenu>()->nextStageFirstLevelString, "Stage5Outro");
    const engine::Scene& scene = *game.Engine().Scenes().ActiveScene();
    EXPECT_EQ(scene.FindEntity(kFinishCard + "NextStage") != nullptr, level.number == kLastLevel);
    EXPECT_EQ(scene.FindEntity(kFinishCard + "Next") != nullptr, level.number != kLastLevel);

    engine::Entity& runner = game.Find("Runner");
    engine::Entity& swimmer = game.Find("Swimmer");
    engine::Entity& camera = game.Find("Main Camera");
    // Each cove has its spawner, on from its entry gate at most until its exit gate.
    std::vector<engine::Entity*> spawners;
    for (int cove = 1; cove <= level.coves; ++cove)
        spawners.push_back(&game.Find("Main Camera/Spawner" + (cove == 1 ? std::string() : std::to_string(cove))));
    // One watch a cove, each from its entry gate on: every cove has creatures of its own.
    std::deque<testing_support::PondWatch> watches;
    for (int cove = 0; cove < level.coves; ++cove) watches.emplace_back(game.Engine(), kCoveSurface);
    testing_support::CreatureWatch passing(game.Engine(), *camera.GetComponent<engine::Camera>());
    bool formsAgree = true;  // one form at a time, a cove's spawner on only while the swimmer is in it
    // A later cove's spawner stops where the swimmer passes the cove's SpawnsEnd marker, before
    // the ramp out of the water.
    std::vector<const engine::Entity*> spawnsEnds;
    for (int cove = 2; cove <= level.coves; ++cove)
        spawnsEnds.push_back(&game.Find("SpawnsEnd" + std::to_string(cove)));
    bool stoppedPastItsMarker = true;
    // The story's last level is left in the late step of the frame it is finished in: what the
    // level shows is read before each frame.
    int hearts = manager->HeartCount();
    bool finished = false;
    bool left = false;
    std::vector<bool> crossed(gates.size(), false);
    for (int frame = 0; frame < testing_support::kMostLevelFrames && !finished && !manager->getLifeState(); ++frame) {
        hearts = manager->HeartCount();
        game.Frames(1);
        left = game.Engine().Scenes().ActiveSceneName() != level.Name();
        if (left) break;
        passing.Look();
        finished = manager->GetFinishState();
        for (std::size_t i = 0; i < gates.size(); ++i) crossed[i] = gates[i]->HasFired();
        const bool swims = swimmer.ActiveSelf();
        // the gates come in and out, cove after cove
        const auto entered =
            std::min<std::ptrdiff_t>(std::count(crossed.begin(), crossed.end(), true) / 2, level.coves - 1);
        formsAgree = formsAgree && swims != runner.ActiveSelf();
        for (std::size_t cove = 0; cove < spawners.size(); ++cove)  // none on land, none of another cove
            formsAgree = formsAgree && (!spawners[cove]->ActiveSelf() || (swims && cove == std::size_t(entered)));
        for (std::size_t later = 0; later < spawnsEnds.size(); ++later)
            if (swims && swimmer.Position().x > spawnsEnds[later]->Position().x + 1.0f)
                stoppedPastItsMarker = stoppedPastItsMarker && !spawners[later + 1]->ActiveSelf();
        if (swims)
            watches[entered].Look(camera.Position().x + testing_support::kLandViewOffset,
                                  testing_support::kLandViewHalfWidth + 1.7f);
    }
    const double runSeconds = engine::Time::RealNow();
    if (!left) {
        const engine::Entity& at = runner.ActiveSelf() ? runner : swimmer;
        ASSERT_TRUE(finished) << "stopped at x = " << at.Position().x << ", y = " << at.Position().y << " with "
                              << manager->HeartCount() << " hearts after " << runSeconds << " s, " << player.Taps()
                              << " taps";
        EXPECT_EQ(manager->GemCount(), 3) << "the detours are there to be taken";
        EXPECT_GE(manager->GetTrinketNum(), 40);
    }
    EXPECT_GE(runSeconds, 45.0);
    EXPECT_LE(runSeconds, 70.0);
    EXPECT_GT(hearts, 0);
    EXPECT_TRUE(formsAgree);
    EXPECT_TRUE(stoppedPastItsMarker);
    passing.ExpectRemovedOnceOutOfView();
    EXPECT_THAT(crossed, ::testing::Each(true)) << "every gate on the way crossed";
    for (std::size_t cove = 0; cove < watches.size(); ++cove) {
        SCOPED_TRACE("cove " + std::to_string(cove + 1));
        EXPECT_GT(watches[cove].Looks(), 100) << "creatures to meet";
        EXPECT_EQ(watches[cove].AboveSurface() + watches[cove].InGround(), 0) << watches[cove].Report();
    }
    EXPECT_EQ(game.Store().GetInt(level.GemKey(), -1), 3) << "every gem taken and saved at the finish";
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(level.GemKey(), -1), 3) << "the best count reached the file";

    if (level.number == kLastLevel) {
        // The story's end: the late step of the finishing frame stores the closing cut scene
        // and opens it; the finish panel is drawn once, as it begins to come in.
        ASSERT_TRUE(left) << "the closing cut scene follows the finish at once";
        EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage5Outro");
        ASSERT_EQ(game.Engine().Scenes().ActiveSceneName(), "CutScene");
        game.Frames(2);
        EXPECT_TRUE(game.Find("CutSceneCanvas/Stage5Outro").ActiveSelf());
        EXPECT_EQ(engine::Time::Scale(), 1.0f) << "time runs again in the cut scene";
        return;
    }
    ASSERT_FALSE(left) << "only the story's last level leaves by itself";
    game.Frames(5);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    game.Input().SetSource(nullptr);
    MenuPlayer finger(game);
    ASSERT_TRUE(finger.RunUntil([&] { return !game.Find("HUD/Menu/FinishPanel/Locker").ActiveSelf(); }, 120));
    EXPECT_FALSE(game.Find(kFinishCard + "Stages").ActiveSelf()) << "the next level is there";
    finger.Tap(kFinishCard + "Next");
    EXPECT_EQ(finger.Scene(), "BeachCliffsLevel" + std::to_string(level.number + 1));
}

// Running on without ever jumping: urchins or a crate cost a heart and a rock on the path ends
// the run long before the first cove; nothing is saved.
TEST_P(BeachCliffsLevelTest, ARecklessPlayerWhoNeverJumpsLosesOnTheFirstStretch) {
    engine::ScriptedInputSource never;
    Open(never);
    int heartsBefore = manager->HeartCount();
    for (int frame = 0; frame < testing_support::kMostLevelFrames && !manager->getLifeState(); ++frame) {
        heartsBefore = manager->HeartCount();
        game.Frames(1);
    }
    ASSERT_TRUE(manager->getLifeState());
    EXPECT_EQ(manager->HeartCount(), 0);
    EXPECT_LT(heartsBefore, 3) << "something on the way hurt before the end";
    EXPECT_TRUE(game.Find("Runner").ActiveSelf()) << "lost before the first cove";
    for (int frame = 0; frame < 400 && engine::Time::Scale() > 0.0f; ++frame) game.Frames(1);
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

// A hasty player, who jumps once and only at what is right before its feet, does not get through
// any level: each has a rock too tall for one jump on its first stretch, which asks for the air
// jump and for its timing.
TEST_P(BeachCliffsLevelTest, AHastyPlayerLosesItsHeartsOnTheFirstStretch) {
    testing_support::RecklessRunnerBot player(game.Engine(), kCoveBed + 0.6f, kCoveSurface - 0.6f);
    Open(player);
    const std::vector<int> heartsSeen = PlayWatchingHearts();
    ASSERT_TRUE(manager->getLifeState()) << "reached x = " << game.Find("Runner").Position().x;
    EXPECT_TRUE(game.Find("Runner").ActiveSelf()) << "lost before the first cove";
    game.Frames(200);
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(std::max(heartsSeen.back(), 0), 0);
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

INSTANTIATE_TEST_SUITE_P(LastStage, BeachCliffsLevelTest, ::testing::ValuesIn(kStageLevels),
                         [](const ::testing::TestParamInfo<StageLevel>& info) { return info.param.Name(); });

// The stage select's first BeachCliffs button goes by way of the stage's opening cut scene,
// which ends by opening the stage's first level.
TEST(BeachCliffsStageTest, TheStageSelectOpensTheFirstLevelThroughItsCutScene) {
    HeadlessGame game;
    MenuPlayer player(game);
    ASSERT_TRUE(game.Open("Menu"));
    game.Frames(2);
    player.Tap("Menu/Story");
    for (int step = 0; step < kBeachCliffsStage; ++step) player.Tap("Menu/StoryPanel/Content/Right");
    game.Frames(30);  // the card has come in
    player.Tap("Menu/StoryPanel/Content/Cards/BeachCliffs/Content/Level1");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage4Outro");
    ASSERT_EQ(player.Scene(), "CutScene");
    const std::string next = "CutSceneCanvas/Stage4Outro/Next";
    ASSERT_TRUE(player.RunUntil(
        [&] {
            if (player.Scene() != "CutScene") return true;
            if (game.Find(next).ActiveInHierarchy()) player.Tap(next);
            return player.Scene() != "CutScene";
        },
        60 * 60));
    EXPECT_EQ(player.Scene(), "BeachCliffsLevel1");
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), 21);
}

}  // namespace
