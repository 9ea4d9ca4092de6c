#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneSource.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/scene/BuildList.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "level/GameManager.h"
#include "menus/navigation/LoadSceneScript.h"
#include "menus/navigation/MainMenuScript.h"
#include "menus/navigation/MenuGemLoader.h"
#include "support/PlayedGameTest.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const std::vector<std::string> kStages{"UnderWaterKingdom", "SunnyForest", "DrLockesCircus", "DarkForest",
                                       "BeachCliffs"};
constexpr const char* kCards = "Menu/StoryPanel/Content/Cards/";
constexpr const char* kBackgrounds = "Menu/StoryPanel/Content/Backgrounds/";

// The menu scenes from the real build list, with a fresh settings store, tapped by a finger.
struct MenuScenesTest : testing_support::PlayedGameTest {
    game::MainMenuScript& Menu() { return *game.Find("Menu").GetComponent<game::MainMenuScript>(); }
    bool CardShown(int stage) {
        engine::Entity& card = game.Find(kCards + kStages[stage]);
        return card.ActiveInHierarchy() && card.GetComponent<engine::AnimationController>()->GetBool("active");
    }
    std::vector<int> CardsShown() {
        std::vector<int> shown;
        for (int i = 0; i < 5; ++i)
            if (CardShown(i)) shown.push_back(i);
        return shown;
    }
    std::vector<int> BackgroundsShown() {
        std::vector<int> shown;
        for (int i = 0; i < 5; ++i)
            if (game.Find(kBackgrounds + kStages[i]).ActiveSelf()) shown.push_back(i);
        return shown;
    }
    void OpenStory() {
        player.Tap("Menu/Story");
        ASSERT_TRUE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy());
    }
};

// The catalogue: the launch scene, the level places, the named scenes, and a loading scene that
// takes no level's place.
TEST_F(MenuScenesTest, TheBuildListHoldsEveryScenePlaceTheCodeOpens) {
    auto& scenes = game.Engine().Scenes();
    ASSERT_NE(scenes.FindEntry(0), nullptr);
    EXPECT_EQ(scenes.FindEntry(0)->name, "Menu");
    for (int stage = 0; stage < 5; ++stage) {
        for (int level = 1; level <= 5; ++level) {
            if (const auto* entry = scenes.FindEntry(stage * 5 + level)) {
                EXPECT_EQ(entry->name, kStages[stage] + "Level" + std::to_string(level));
            }
        }
    }
    ASSERT_NE(scenes.FindEntry(1), nullptr) << "the first level of the story";
    for (const char* name : {"Endless", "Menu", "MenuWithStage", "MenuWithoutAds", "UnderWaterKingdom"})
        EXPECT_NE(scenes.FindEntry(name), nullptr) << name;
    const auto* loading = scenes.FindEntry(game::LoadSceneScript::LoadingSceneIndex());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->name, "Loading");
    EXPECT_GT(loading->index, 25) << "above the levels";
}

// Every menu scene wires all of its buttons, and each level's gem display reads the key the
// level's game manager saves under.
TEST_F(MenuScenesTest, EveryMenuSceneWiresItsButtonsAndReadsEachLevelsOwnGemKey) {
    for (const char* scene : {"Menu", "MenuWithStage", "MenuWithoutAds", "UnderWaterKingdom"}) {
        SCOPED_TRACE(scene);
        engine::LogCapture log;
        Start(scene);
        for (const std::string& line : log.Lines()) EXPECT_THAT(line, ::testing::Not(HasSubstr("is not set")));
        for (int stage = 0; stage < 5; ++stage)
            for (int level = 1; level <= 5; ++level) {
                const std::string name = kStages[stage] + "Level" + std::to_string(level);
                auto* gems = game.Find(kCards + kStages[stage] + "/Content/Level" + std::to_string(level) + "/Gems")
                                 .GetComponent<game::MenuGemLoader>();
                ASSERT_NE(gems, nullptr) << name;
                EXPECT_EQ(gems->LevelNameMaxGems, name + "Gems");
            }
    }
    Start("UnderWaterKingdomLevel1");
    EXPECT_EQ(game.Find("GameManager").GetComponent<game::GameManager>()->LevelNameGemSave,
              "UnderWaterKingdomLevel1Gems");
}

TEST_F(MenuScenesTest, TheStageListWrapsAtBothEndsWithOneCardAndOneBackgroundShown) {
    Start("Menu");
    OpenStory();
    EXPECT_EQ(CardsShown(), std::vector<int>{0});
    EXPECT_EQ(BackgroundsShown(), std::vector<int>{0});
    for (int expected : {1, 2, 3, 4, 0}) {
        player.Tap("Menu/StoryPanel/Content/Right");
        EXPECT_EQ(Menu().GetMeCurrent(), expected);
        EXPECT_EQ(CardsShown(), std::vector<int>{expected});
        EXPECT_EQ(BackgroundsShown(), std::vector<int>{expected});
    }
    player.Tap("Menu/StoryPanel/Content/Left");
    EXPECT_EQ(Menu().GetMeCurrent(), 4);
    EXPECT_EQ(CardsShown(), std::vector<int>{4});
    EXPECT_EQ(BackgroundsShown(), std::vector<int>{4});
    player.Tap("Menu/StoryPanel/Content/Back");
    EXPECT_FALSE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy());
    EXPECT_TRUE(game.Find("Menu/Story").ActiveInHierarchy());
}

// The stored stage is a step from the first stage, wrapped as a press is: anything past 4 is
// stage 0 and anything below 0 is stage 4. A card seen for the first time keeps its highlight.
TEST_F(MenuScenesTest, TheMenuOpensOnTheStageLastPlayedBeforeItsFirstFrame) {
    struct Case {
        int stored;
        int focus;
    };
    for (const Case c : {Case{3, 3}, Case{4, 4}, Case{0, 0}, Case{7, 0}, Case{-3, 4}, Case{5, 0}}) {
        SCOPED_TRACE("LastStage " + std::to_string(c.stored));
        game.Store().SetInt("LastStage", c.stored);
        ASSERT_TRUE(game.Open("MenuWithStage"));
        game.Frames(1);  // the menu starts; nothing has been drawn yet
        EXPECT_EQ(Menu().GetMeCurrent(), c.focus);
        EXPECT_EQ(BackgroundsShown(), std::vector<int>{c.focus});
        EXPECT_EQ(CardsShown(), std::vector<int>{c.focus});
        if (c.focus != 0) {
            EXPECT_TRUE(game.Find(kCards + kStages[c.focus]).ActiveSelf()) << "switched on by its first visit";
            EXPECT_FALSE(game.Find(kCards + kStages[0]).GetComponent<engine::AnimationController>()->GetBool("active"));
        }
    }
}

TEST_F(MenuScenesTest, AFreshInstallationOpensOnTheFirstStageWithNoGemsShown) {
    Start("MenuWithStage");
    game.Frames(2);
    EXPECT_EQ(Menu().GetMeCurrent(), 0);
    EXPECT_EQ(CardsShown(), std::vector<int>{0});
    for (int level = 1; level <= 5; ++level)
        for (int gem = 1; gem <= 3; ++gem)
            EXPECT_FALSE(game.Find(kCards + kStages[0] + "/Content/Level" + std::to_string(level) + "/Gems/Gem" +
                                   std::to_string(gem))
                             .ActiveSelf());
}

TEST_F(MenuScenesTest, EachLevelShowsItsBestGemCountAndNoMoreIconsThanItHas) {
    const std::string gems = kCards + kStages[0] + "/Content/Level1/Gems/Gem";
    const std::map<int, std::vector<bool>> expected{
        {2, {true, true, false}}, {9, {true, true, true}}, {-4, {false, false, false}}, {0, {false, false, false}}};
    for (const auto& [best, lit] : expected) {
        SCOPED_TRACE(best);
        game.Store().SetInt("UnderWaterKingdomLevel1Gems", best);
        Start("MenuWithStage");
        game.Frames(2);  // the card opens, then its gem displays start
        std::vector<bool> shown;
        for (int gem = 1; gem <= 3; ++gem) shown.push_back(game.Find(gems + std::to_string(gem)).ActiveSelf());
        EXPECT_EQ(shown, lit);
    }
}

TEST_F(MenuScenesTest, CreditsReplaceTheHomeButtonsAndBackReturns) {
    Start("Menu");
    player.Tap("Menu/Credits");
    EXPECT_TRUE(game.Find("Menu/CreditsText").ActiveSelf());
    EXPECT_TRUE(game.Find("Menu/Home").ActiveSelf());
    for (const char* hidden : {"Menu/Logo", "Menu/Story", "Menu/Endless", "Menu/Credits"})
        EXPECT_FALSE(game.Find(hidden).ActiveSelf()) << hidden;
    player.Tap("Menu/Home");
    for (const char* shown : {"Menu/Logo", "Menu/Story", "Menu/Endless", "Menu/Credits"})
        EXPECT_TRUE(game.Find(shown).ActiveSelf()) << shown;
    EXPECT_FALSE(game.Find("Menu/CreditsText").ActiveSelf());
    EXPECT_FALSE(game.Find("Menu/Home").ActiveSelf());
}

TEST_F(MenuScenesTest, AMenuSetToPlayTheCreditsOpensOnThemAndTheTimeScaleIsOne) {
    engine::Time::SetScale(0.0f);  // a level left paused
    ASSERT_TRUE(game.Open("Menu"));
    Menu().PlayCreditsOnStart = true;  // before its first frame
    game.Frames(1);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_TRUE(game.Find("Menu/CreditsText").ActiveSelf());
    EXPECT_FALSE(game.Find("Menu/Logo").ActiveSelf());
    player.Tap("Menu/Home");
    EXPECT_TRUE(game.Find("Menu/Logo").ActiveSelf());
}

TEST_F(MenuScenesTest, TheHintShowsAfterTheHomeScreenHasWaitedAlmostFiveSeconds) {
    Start("Menu");
    game.Frames(static_cast<int>(4.8f * 60));
    EXPECT_FALSE(game.Find("Menu/Hint").ActiveSelf());
    game.Frames(12);
    EXPECT_TRUE(game.Find("Menu/Hint").ActiveSelf());
}

// The first level of each stage goes by way of its opening cut scene; the others by build
// index. A level whose scene is not made yet shows a lock and "Coming soon" in place of its gems
// and cannot be pressed, whichever way it would open; its loader, called all the same, is refused
// with a log line and the menu stays usable.
TEST_F(MenuScenesTest, LevelButtonsStoreTheOpeningCutSceneOrOpenTheirBuildIndexAndUnbuiltOnesAreLocked) {
    const std::vector<std::string> opening{"Stage1Intro", "Stage1Outro", "Stage2Outro", "Stage3Outro", "Stage4Outro"};
    const auto& scenes = game.Engine().Scenes();
    int locked = 0;
    int open = 0;
    for (int stage = 0; stage < 5; ++stage) {
        const std::string card = kCards + kStages[stage] + "/Content/";
        for (int level = 1; level <= 5; ++level) {
            const std::string levelScene = kStages[stage] + "Level" + std::to_string(level);
            SCOPED_TRACE(levelScene);
            Start("Menu");
            OpenStory();
            // The menu comes back on the stage of the level played last, so walk from wherever it is.
            for (int step = 0; step < 5 && Menu().GetMeCurrent() != stage; ++step)
                player.Tap("Menu/StoryPanel/Content/Right");
            ASSERT_EQ(Menu().GetMeCurrent(), stage);
            game.Frames(30);  // the card has come in
            const std::string button = card + "Level" + std::to_string(level);
            const bool built =
                level == 1 ? scenes.FindEntry(levelScene) != nullptr : scenes.FindEntry(stage * 5 + level) != nullptr;
            EXPECT_EQ(game.Find(button + "/Locked").ActiveSelf(), !built);
            EXPECT_EQ(game.Find(button + "/Gems").ActiveSelf(), built);
            EXPECT_EQ(game.Find(button + "/Slots").ActiveSelf(), built);
            game.Store().SetString("StageScene", "untouched");
            if (built) {
                ++open;
                player.Tap(button);
                if (level == 1) {
                    EXPECT_EQ(game.Store().GetString("StageScene", ""), opening[stage]);
                    EXPECT_EQ(player.Scene(), "CutScene");
                } else {
                    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), stage * 5 + level);
                }
                continue;
            }
            ++locked;
            engine::LogCapture quiet;
            player.Tap(button);
            EXPECT_EQ(player.Scene(), "Menu");
            EXPECT_EQ(game.Store().GetString("StageScene", ""), "untouched");
            EXPECT_THAT(quiet.Lines(), ::testing::IsEmpty()) << "a locked button does nothing at all";
            if (level == 1) continue;
            auto& loader = *game.Find(button).GetComponent<engine::Button>();
            loader.Interactable = true;
            engine::LogCapture refused;
            ASSERT_TRUE(loader.Click());
            game.Frames(1);
            EXPECT_THAT(refused.Lines(), Contains("Scene at build index " + std::to_string(stage * 5 + level) +
                                                  " is not in the build list; nothing loaded"));
            EXPECT_EQ(player.Scene(), "Menu");
        }
    }
    EXPECT_GT(open, 0);
    EXPECT_EQ(open + locked, 25);
}

// The lock asks the build list and nothing else: the day a level is added there, its button
// unlocks with no change to the menu.
TEST_F(MenuScenesTest, AddingALevelToTheBuildListUnlocksItsButton) {
    const std::string button = kCards + kStages[0] + "/Content/Level5";
    // The stage's last level taken out of the build list, as if it were not made yet.
    const auto built = game.Engine().Scenes().BuildList();
    auto list = built;
    std::erase_if(list, [](const engine::BuildEntry& entry) { return entry.index == 5; });
    ASSERT_EQ(list.size() + 1, built.size()) << "the first stage's fifth level sits at build index 5";
    game.Engine().Scenes().SetBuildList(list);
    Start("MenuWithStage");
    EXPECT_TRUE(game.Find(button + "/Locked").ActiveSelf());
    EXPECT_FALSE(game.Find(button).GetComponent<engine::Button>()->Interactable);

    game.Engine().Scenes().SetBuildList(built);
    Start("MenuWithStage");
    game.Frames(30);
    EXPECT_FALSE(game.Find(button + "/Locked").ActiveSelf());
    EXPECT_TRUE(game.Find(button + "/Gems").ActiveSelf());
    player.Tap(button);
    EXPECT_EQ(player.Scene(), "UnderWaterKingdomLevel5");
}

TEST_F(MenuScenesTest, EveryButtonClicks) {
    Start("Menu");
    player.Tap("Menu/Credits");
    player.Tap("Menu/Home");
    EXPECT_EQ(game.TimesPlayed("click"), 2);
}

}  // namespace
