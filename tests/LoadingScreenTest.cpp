#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "menus/navigation/LoadSceneScript.h"
#include "support/PlayedGameTest.h"

namespace {

using game::LoadSceneScript;
using ::testing::Contains;

// What the loading screen showed, frame by frame, until it handed over.
struct Shown {
    std::vector<std::string> numbers;  // each new percentage, in order
    std::vector<std::string> texts;    // each new caption, in order
    bool targetOpenWhileDoneShowing = false;
    bool heldAtDone = false;
    std::vector<std::string> barOffNumber;  // frames whose bar did not show the percentage shown
    float lastFill = -1.0f;
};

// The fill of the bar and the percentage written beside it, as a player reads them.
void CheckBar(const engine::Scene& loading, Shown& shown) {
    const auto* number = loading.FindEntity("Loading/Number")->GetComponent<engine::TextLabel>();
    const float fill = loading.FindEntity("Loading/Bar/Fill")->GetComponent<engine::Image>()->FillAmount;
    shown.lastFill = fill;
    if (std::abs(fill * 100.0f - std::stof(number->Text)) > 0.6f)
        shown.barOffNumber.push_back(number->Text + " with the bar at " + std::to_string(fill));
}

struct LoadingScreenTest : testing_support::PlayedGameTest {
    // Runs frames while the loading scene is open, noting what it shows. Frames run far faster
    // than a sixtieth of a second here, so once the background read has started each frame
    // waits for it (a few seconds at most), as a device's frames would give it the time.
    Shown Watch(const std::string& target, int frames = 10 * 60) {
        Shown shown;
        for (int i = 0; i < frames && game.Engine().Scenes().FindOpenScene("Loading"); ++i) {
            game.Frames(1);
            engine::Scene* loading = game.Engine().Scenes().FindOpenScene("Loading");
            if (!loading) break;
            if (const auto& read = loading->FindEntity("Loading")->GetComponent<LoadSceneScript>()->Operation()) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (read->Progress() < 0.9f && !read->Failed() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const auto* number = loading->FindEntity("Loading/Number")->GetComponent<engine::TextLabel>();
            const auto* text = loading->FindEntity("Loading/Text")->GetComponent<engine::TextLabel>();
            if (shown.numbers.empty() || shown.numbers.back() != number->Text) shown.numbers.push_back(number->Text);
            if (shown.texts.empty() || shown.texts.back() != text->Text) shown.texts.push_back(text->Text);
            CheckBar(*loading, shown);
            if (text->Text == "DONE") {
                shown.targetOpenWhileDoneShowing |= game.Engine().Scenes().FindOpenScene(target) != nullptr;
                const auto& operation = loading->FindEntity("Loading")->GetComponent<LoadSceneScript>()->Operation();
                shown.heldAtDone |= operation && operation->Progress() >= 0.9f && !operation->IsDone();
            }
        }
        return shown;
    }
};

// Any target of 1 or more comes out at the stage select of the first stage; the percentage is
// a show of patience that climbs to about a half and jumps to 100 when the target is ready.
TEST_F(LoadingScreenTest, ATargetOfOneOrMoreShowsTheClimbThenDoneAndHandsOverToTheStageSelect) {
    for (int target : {7, 1}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(game.Open("Menu"));
        LoadSceneScript::LoadScene(target, true);
        EXPECT_EQ(LoadSceneScript::sceneToLoad, target);
        game.Frames(1);
        ASSERT_EQ(player.Scene(), "Loading");
        EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), LoadSceneScript::LoadingSceneIndex());
        const Shown shown = Watch("UnderWaterKingdom");
        EXPECT_EQ(player.Scene(), "UnderWaterKingdom");
        EXPECT_EQ(shown.texts, (std::vector<std::string>{"LOADING...", "DONE"}));
        ASSERT_GE(shown.numbers.size(), 5u);
        EXPECT_EQ(shown.numbers.front(), "0");
        EXPECT_EQ(shown.numbers.back(), "100");
        const int first = std::stoi(shown.numbers[1]);
        const int last = std::stoi(shown.numbers[shown.numbers.size() - 2]);
        EXPECT_GE(first, 5);
        EXPECT_LE(first, 15);
        EXPECT_EQ(shown.numbers[1].size(), 2u) << "two digits at least: " << shown.numbers[1];
        EXPECT_GE(last, 50);
        EXPECT_LE(last, 65);
        for (std::size_t i = 2; i + 1 < shown.numbers.size(); ++i)
            EXPECT_GT(std::stoi(shown.numbers[i]), std::stoi(shown.numbers[i - 1]));
        EXPECT_TRUE(shown.heldAtDone) << "the target waits at 0.9 while DONE shows";
        EXPECT_FALSE(shown.targetOpenWhileDoneShowing);
        EXPECT_THAT(shown.barOffNumber, ::testing::IsEmpty()) << "the bar fills with the percentage";
        EXPECT_EQ(shown.lastFill, 1.0f) << "full at DONE";
    }
}

TEST_F(LoadingScreenTest, ATargetOfZeroEndsInTheFirstScene) {
    ASSERT_TRUE(game.Open("UnderWaterKingdomLevel1"));
    LoadSceneScript::LoadScene(0, true);
    game.Frames(1);
    ASSERT_EQ(player.Scene(), "Loading");
    const Shown shown = Watch("Menu");
    EXPECT_EQ(shown.texts.back(), "DONE");
    EXPECT_EQ(player.Scene(), "Menu");
}

TEST_F(LoadingScreenTest, WithoutTheLoadingScreenTheTargetOpensDirectlyAndNothingIsRecorded) {
    ASSERT_TRUE(game.Open("Menu"));
    LoadSceneScript::sceneToLoad = 4;
    engine::LogCapture log;
    LoadSceneScript::LoadScene(40, false);  // past every place the build list has
    EXPECT_THAT(log.Lines(), Contains("Scene at build index 40 is not in the build list; nothing loaded"));
    LoadSceneScript::LoadScene(27, false);
    game.Frames(1);
    EXPECT_EQ(player.Scene(), "Endless");
    EXPECT_EQ(LoadSceneScript::sceneToLoad, 4);
}

TEST_F(LoadingScreenTest, RestartingOpensTheActiveSceneAgainByItsBuildIndex) {
    ASSERT_TRUE(game.Open("UnderWaterKingdomLevel1"));
    game.Frames(90);
    const float farther = game.Find("Swimmer").Position().x;
    game.Engine().Scenes().SetBackgroundLoadingPriority(engine::LoadingPriority::Low);
    LoadSceneScript::restartScene();
    EXPECT_EQ(game.Engine().Scenes().BackgroundLoadingPriority(), engine::LoadingPriority::High);
    game.Frames(2);
    EXPECT_EQ(player.Scene(), "UnderWaterKingdomLevel1");
    EXPECT_LT(game.Find("Swimmer").Position().x, farther);
}

// Opened beside the scene it hands over to, the loading scene closes itself at the end.
TEST_F(LoadingScreenTest, AnAdditiveLoadingScreenUnloadsItselfAndLeavesTheTarget) {
    LoadSceneScript::sceneToLoad = 0;
    ASSERT_TRUE(game.Open("Loading"));
    game.Find("Loading").GetComponent<LoadSceneScript>()->loadSceneMode = engine::LoadMode::Additive;
    engine::LogCapture log;
    const Shown shown = Watch("Menu");
    ASSERT_FALSE(shown.texts.empty());
    EXPECT_EQ(shown.texts.back(), "DONE") << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(game.Engine().Scenes().FindOpenScene("Loading"), nullptr) << ::testing::PrintToString(log.Lines());
    EXPECT_NE(game.Engine().Scenes().FindOpenScene("Menu"), nullptr);
}

// Nothing to load (the loading scene opened without a target): the screen never says DONE, and
// after a while the player is taken back to the first scene.
// Nothing is asked of the scene system, so nothing warns about a build index -1.
TEST_F(LoadingScreenTest, ALoadingScreenWithNoTargetReturnsToTheFirstSceneAfterEightSeconds) {
    LoadSceneScript::sceneToLoad = -1;
    engine::LogCapture log;
    ASSERT_TRUE(game.Open("Loading"));
    Shown shown;
    for (int i = 0; i < static_cast<int>(7.8f * 60); ++i) {
        game.Frames(1);
        CheckBar(*game.Engine().Scenes().FindOpenScene("Loading"), shown);
    }
    EXPECT_EQ(player.Scene(), "Loading");
    EXPECT_EQ(game.Find("Loading/Text").GetComponent<engine::TextLabel>()->Text, "LOADING...");
    EXPECT_EQ(game.Find("Loading").GetComponent<LoadSceneScript>()->Operation(), nullptr);
    EXPECT_THAT(shown.barOffNumber, ::testing::IsEmpty());
    EXPECT_GT(shown.lastFill, 0.45f) << "the bar climbed with the number";
    game.Frames(30);
    EXPECT_EQ(player.Scene(), "Menu");
    EXPECT_THAT(log.Lines(), ::testing::IsEmpty());
}

}  // namespace
