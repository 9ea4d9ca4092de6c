#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "level/SavedProgressKeys.h"
#include "menus/navigation/HomeProgress.h"
#include "support/HeadlessGame.h"
#include "support/LevelFixture.h"
#include "world/endless/EndlessBestNotice.h"
#include "world/endless/EndlessScript.h"
#include "world/endless/OnActiveStopEndless.h"

namespace {

using engine::Entity;
using game::EndlessScript;
using testing_support::HeadlessGame;
constexpr const char* kBestKey = game::SavedProgressKeys::kMaxScore;

// --- the Endless game-over panel ----------------------------------------------------------

// An Endless run as the scene builds it: the run with its labels, and the game-over panel that
// ends it, with the notice after the component that ends the run.
struct EndlessPanelTest : testing_support::GameFixture {
    Entity& runEntity = scene.CreateEntity("Endless");
    engine::TextLabel& running = Label("Score", "0");
    engine::TextLabel& runningBest = Label("RunningBest", "Best: --");
    engine::TextLabel& finalScore = Label("FinalScore", "");
    Entity& panel = scene.CreateEntity("GameOverPanel");
    Entity& newBest = scene.CreateEntity("NewBest", &panel);
    engine::TextLabel& panelBest = Label("PanelBest", "");
    EndlessScript* run = nullptr;

    engine::TextLabel& Label(const std::string& name, const std::string& text) {
        auto& label = scene.CreateEntity(name).AddComponent<engine::TextLabel>();
        label.SetText(text);
        return label;
    }
    void Build() {
        panel.SetActive(false);
        newBest.SetActive(false);
        engine.BeginBuild();
        run = &runEntity.AddComponent<EndlessScript>();
        run->GameRunningScore = &running;
        run->GameRunningScoreBest = &runningBest;
        run->FinalScore = &finalScore;
        panel.AddComponent<game::OnActiveStopEndless>().endless = run;
        auto& notice = panel.AddComponent<game::EndlessBestNotice>();
        notice.endless = run;
        notice.NewBest = &newBest;
        notice.Best = &panelBest;
        engine.EndBuild();
    }
    void Step(int frames) { Frames(frames, 0.02f); }
};

// How the stored best stands to the run's score when the run is lost.
enum class Before { Nothing, Lower, Equal, Higher };

struct EndingCase {
    const char* name;
    Before before;
    int steps;  // physics steps of the run: a fifth of a point each
    bool newBest;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EndlessEndingTest : public EndlessPanelTest, public ::testing::WithParamInterface<EndingCase> {};

// "New best!" shows only for a run that beat the stored best, which is then the run's score; the
// panel shows the best there is now either way. The label of the best during the run keeps what
// it said, and the store takes the score only when it is strictly higher.
TEST_P(EndlessEndingTest, NewBestShowsOnlyForARunThatBeatTheStoredBestAndThePanelShowsTheBest) {
    const EndingCase c = GetParam();
    Build();
    Step(c.steps);
    const float score = run->Score();
    const float stored = c.before == Before::Lower    ? score - 0.5f
                         : c.before == Before::Equal  ? score
                         : c.before == Before::Higher ? score + 40.0f
                                                      : 0.0f;
    if (c.before != Before::Nothing) store->SetFloat(kBestKey, stored);
    const std::string runningBestText = runningBest.Text;

    panel.SetActive(true);
    ASSERT_TRUE(run->IsDead());
    ASSERT_TRUE(run->LastEnding().has_value());
    const float bestNow = c.newBest ? score : stored;
    EXPECT_EQ(run->LastEnding()->best, bestNow);
    EXPECT_EQ(run->LastEnding()->newBest, c.newBest);
    EXPECT_EQ(newBest.ActiveSelf(), c.newBest);
    EXPECT_EQ(panelBest.Text, bestNow == 0.0f ? "Best: --" : "Best: " + EndlessScript::FormatScore(bestNow));
    EXPECT_EQ(store->GetFloat(kBestKey), bestNow);
    EXPECT_EQ(runningBest.Text, runningBestText) << "the run's own best label is left alone";
    Step(10);
    EXPECT_EQ(newBest.ActiveSelf(), c.newBest) << "it stays as it was set";
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessEndingTest,
                         ::testing::Values(EndingCase{"firstRun", Before::Nothing, 400, true},
                                           EndingCase{"beatsTheBest", Before::Lower, 400, true},
                                           EndingCase{"equalsTheBest", Before::Equal, 400, false},
                                           EndingCase{"fallsShort", Before::Higher, 400, false},
                                           EndingCase{"scoredNothing", Before::Nothing, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel shown again (a second look at the same end) reports the same end: no new best
// appears for a score that is now itself the best.
TEST_F(EndlessPanelTest, TheSameEndShownAgainSaysTheSame) {
    Build();
    Step(300);
    panel.SetActive(true);
    ASSERT_TRUE(newBest.ActiveSelf());
    const std::string best = panelBest.Text;
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(newBest.ActiveSelf());
    EXPECT_EQ(panelBest.Text, best);
}

// The real Endless scene: its game-over panel carries the notice, wired to its own badge and label.
TEST(EndlessSceneBestTest, TheGameOverCardOfTheEndlessSceneSaysNewBestAndShowsTheBest) {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    game.Store().SetFloat(kBestKey, 3.0f);
    ASSERT_TRUE(game.Open("Endless"));
    game.Frames(120);
    auto* run = game.Find("GameManager").GetComponent<EndlessScript>();
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->Score(), 3.0f);
    EXPECT_FALSE(game.Find("HUD/GameOverPanel/Card/NewBest").ActiveSelf());
    game.Find("HUD/GameOverPanel").SetActive(true);
    EXPECT_TRUE(game.Find("HUD/GameOverPanel/Card/NewBest").ActiveInHierarchy());
    EXPECT_EQ(game.Find("HUD/GameOverPanel/Card/NewBest/Text").GetComponent<engine::TextLabel>()->Text, "New best!");
    EXPECT_EQ(game.Find("HUD/GameOverPanel/Card/Best").GetComponent<engine::TextLabel>()->Text,
              "Best: " + EndlessScript::FormatScore(run->Score()));
    EXPECT_EQ(game.Find("HUD/Best").GetComponent<engine::TextLabel>()->Text, "Best: 03");
}

// --- the home screen ---------------------------------------------------------------------------

struct HomeCase {
    const char* name;
    std::vector<std::pair<std::string, int>> gems;
    std::optional<float> best;
    const char* gemsText;
    const char* bestText;
};
void PrintTo(const HomeCase& c, std::ostream* out) { *out << c.name; }

class HomeFiguresTest : public ::testing::TestWithParam<HomeCase> {
protected:
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
};

// The home screen says how many of the story's 75 gems are kept and the Endless best, as the
// store holds them; a level's count the store holds out of range counts within 0 to 3.
TEST_P(HomeFiguresTest, TheHomeScreenShowsTheGemsKeptOutOf75AndTheEndlessBest) {
    const HomeCase c = GetParam();
    for (const auto& [key, count] : c.gems) game.Store().SetInt(key, count);
    if (c.best) game.Store().SetFloat(kBestKey, *c.best);
    game.Input().SetSource(&idle);
    ASSERT_TRUE(game.Open("Menu"));
    game.Frames(1);
    EXPECT_EQ(game.Find("Menu/Progress/Gems/Text").GetComponent<engine::TextLabel>()->Text, c.gemsText);
    EXPECT_EQ(game.Find("Menu/Progress/Best/Text").GetComponent<engine::TextLabel>()->Text, c.bestText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeFiguresTest,
    ::testing::Values(
        HomeCase{"freshInstall", {}, std::nullopt, "0 / 75", "Best --"},
        HomeCase{"someLevels",
                 {{"UnderWaterKingdomLevel1Gems", 3}, {"SunnyForestLevel4Gems", 2}, {"BeachCliffsLevel5Gems", 1}},
                 250.4f,
                 "6 / 75",
                 "Best 250"},
        HomeCase{"outOfRangeCounts",
                 {{"DarkForestLevel2Gems", 99}, {"DrLockesCircusLevel3Gems", -4}, {"UnrelatedGems", 3}},
                 9.5f,
                 "3 / 75",
                 "Best 10"},
        HomeCase{"badBest", {}, -12.0f, "0 / 75", "Best --"}),
    [](const auto& info) { return std::string(info.param.name); });

// The home screen counts exactly the keys the story's levels save their gems under: every level
// of the build list with a gem key, each once, three gems each.
TEST(HomeGemKeysTest, TheHomeScreenCountsTheKeyOfEveryStoryLevelAndNoOther) {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    std::set<std::string> saved;
    for (const engine::BuildEntry& scene : game.Engine().Scenes().BuildList()) {
        if (scene.name == "Endless") continue;
        ASSERT_TRUE(game.Open(scene.name));
        Entity* manager = game.Engine().Scenes().ActiveScene()->FindEntity("GameManager");
        const auto* state = manager ? manager->GetComponent<game::GameManager>() : nullptr;
        if (state && !state->LevelNameGemSave.empty()) {
            EXPECT_EQ(state->GEMS.size(), 3u) << scene.name;
            saved.insert(state->LevelNameGemSave);
        }
    }
    ASSERT_TRUE(game.Open("Menu"));
    const auto* home = game.Find("Menu/Progress").GetComponent<game::HomeProgress>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::set<std::string>(home->GemKeys.begin(), home->GemKeys.end()), saved);
    EXPECT_EQ(home->GemKeys.size(), saved.size()) << "no key twice";
    EXPECT_EQ(home->GemsInAll(), 75);
}

}  // namespace
