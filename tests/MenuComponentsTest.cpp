#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "menus/EnableControll.h"
#include "menus/InGameMenu.h"
#include "menus/LastStage.h"
#include "support/LevelFixture.h"

namespace {

using engine::Entity;
using ::testing::ElementsAre;

// An in-level menu built in code on a level called "TestLevel4", its buttons on child entities.
struct InGameMenuTest : testing_support::GameFixture {
    Entity& canvas = scene.CreateEntity("HUD");
    Entity& pausePanel = scene.CreateEntity("PausePanel", &canvas);
    game::InGameMenu* menu = nullptr;

    engine::Button& MakeButton(const char* name) {
        return scene.CreateEntity(name, &canvas).AddComponent<engine::Button>();
    }
    void Build(bool withScaler) {
        if (withScaler) canvas.AddComponent<engine::CanvasScaler>();
        pausePanel.SetActive(false);
        auto& m = canvas.AddComponent<game::InGameMenu>();
        m.ReplayLevel = &MakeButton("Replay");
        m.PauseButton = &MakeButton("Pause");
        m.HomeButton = &MakeButton("Home");
        m.PauseCanvas = &pausePanel;
        menu = &m;
    }
};

TEST_F(InGameMenuTest, AMenuWithoutACanvasScalerSaysSoOnceAndItsButtonsStillWork) {
    engine::LogCapture log;
    Build(false);
    Frames(3);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"THERE IS NO CANVAS ON THIS OBJECT"});
    EXPECT_TRUE(menu->PauseButton->Click());
    EXPECT_TRUE(pausePanel.ActiveSelf());
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
}

TEST_F(InGameMenuTest, TheCanvasScalerIsSetForThePortraitReference) {
    Build(true);
    Frames(1);
    const auto& scaler = *canvas.GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler.ScaleMode, engine::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.ReferenceResolution, engine::Vec2(720.0f, 1200.0f));
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight, 0.3f);
}

TEST_F(InGameMenuTest, TheNextStageButtonHandsItsCutSceneToTheCutSceneScene) {
    Build(true);
    auto& next = MakeButton("NextStage");
    menu->nextStageButton = &next;
    menu->nextStageFirstLevelString = "Stage1Outro";
    Frames(1);
    engine::LogCapture log;  // "CutScene" need not be in this engine's (empty) build list
    next.Click();
    EXPECT_EQ(store->GetString("StageScene", ""), "Stage1Outro");
    EXPECT_THAT(log.Lines(), ElementsAre("Scene \"CutScene\" is not in the build list; nothing loaded"));
}

TEST(InGameMenuNames, TheNextLevelIsTheNameWithItsLastDigitCountedOn) {
    EXPECT_EQ(game::InGameMenu::NextLevelName("SunnyForestLevel4"), "SunnyForestLevel5");
    EXPECT_EQ(game::InGameMenu::NextLevelName("SunnyForestLevel9"), "SunnyForestLevel10");
    EXPECT_EQ(game::InGameMenu::NextLevelName("Level0"), "Level1");
    EXPECT_EQ(game::InGameMenu::NextLevelName("Endless"), "");
    EXPECT_EQ(game::InGameMenu::NextLevelName(""), "");
}

// A scene's buttons reach operations by name: the nearest receiver above that knows the name
// carries it out; an unknown name is logged with the button's path.
TEST_F(InGameMenuTest, AButtonCallGoesToTheNearestReceiverThatKnowsItsName) {
    Build(true);
    Entity& panel = scene.CreateEntity("FinishPanel", &canvas);
    Entity& locker = scene.CreateEntity("Locker", &panel);
    panel.AddComponent<game::EnableControll>().DisableLocker = &locker;
    Entity& card = scene.CreateEntity("Card", &panel);
    auto& resume = scene.CreateEntity("Resume", &card).AddComponent<engine::Button>();
    resume.Calls = {"EnableControls", "PlayPause", "Jump"};
    Frames(1);
    engine::LogCapture log;
    EXPECT_TRUE(resume.Click());
    EXPECT_FALSE(locker.ActiveSelf()) << "the panel's EnableControll";
    EXPECT_TRUE(menu->IsPaused()) << "the canvas's InGameMenu";
    EXPECT_THAT(log.Lines(),
                ElementsAre("HUD/FinishPanel/Card/Resume: no component on this button or above it answers the "
                            "call \"Jump\""));
}

TEST_F(InGameMenuTest, LeavingALevelStoresItsStage) {
    Build(true);
    scene.CreateEntity("LastStage").AddComponent<game::LastStage>().Stage = 2;
    Frames(1);
    EXPECT_EQ(StoredIntOnDisk("LastStage"), -999);
    engine.Scenes().CloseAll();
    EXPECT_EQ(StoredIntOnDisk("LastStage"), 2);
}

}  // namespace
