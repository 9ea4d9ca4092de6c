/*
 * Builds small menus, level-button locks and floating decorations in code and checks them one
 * component at a time, without the game's real scene files. The menu tests call Build, set
 * whatever extra fields they need, and then run a frame so that the menu is started before a
 * button is clicked. Scene changes are checked through the log: the build list has no entry for
 * the scene asked for, so the request shows up as a logged line naming it. The lock tests supply a
 * three-entry build list of their own, and the name and motion tests call their functions directly
 * with no scene at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneSource.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingDecoration.h"
#include "menus/navigation/EnableControll.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/LastStage.h"
#include "menus/navigation/SceneAvailability.h"
#include "support/LevelFixture.h"

namespace {

using engine::Entity;
using ::testing::ElementsAre;

// An in-level menu built in code on a level called "TestLevel4", its buttons on child entities.
struct InGameMenuTest : testing_support::GameFixture {
    // Members are initialised in the order they are declared, so canvas has to stand before
    // pausePanel, which takes it as its parent.
    Entity& canvas = scene.CreateEntity("HUD");
    Entity& pausePanel = scene.CreateEntity("PausePanel", &canvas);
    // Null until Build has run; it then points at the component on canvas.
    game::InGameMenu* menu = nullptr;

    engine::Button& MakeButton(const char* name) {
        return scene.CreateEntity(name, &canvas).AddComponent<engine::Button>();
    }
    // The panel is hidden first, so a test that later finds it active knows the menu opened it. No
    // frame runs here, which leaves callers free to set further fields, such as nextStageButton,
    // before the first one.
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
    // Capturing begins before Build so that a line logged while the menu is added or started is
    // caught. Three frames follow, so a warning repeated every frame would make the list longer
    // than one.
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

// In a level the closing game manager and a starting runner set the clock too; replay sets it
// to 1 by itself, here in a scene with neither.
TEST_F(InGameMenuTest, ReplayStartsTheClockAtOneWhereNothingElseWould) {
    Build(true);
    Frames(1);
    // 0.5 is neither the paused 0 nor the expected 1, so reading 1 afterwards shows that the click
    // itself set the scale.
    engine::Time::SetScale(0.5f);
    engine::LogCapture log;  // this engine's build list is empty: the scene is asked for, not reloaded
    ASSERT_TRUE(menu->ReplayLevel->Click());
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_THAT(log.Lines(), ElementsAre("Scene \"TestLevel1\" is not in the build list; nothing loaded"));
}

TEST(InGameMenuNames, TheNextLevelIsTheNameWithItsLastDigitCountedOn) {
    EXPECT_EQ(game::InGameMenu::NextLevelName("SunnyForestLevel4"), "SunnyForestLevel5");
    // A last digit of 9 becomes 10, making the name one character longer. A name that does not end
    // in a digit, or an empty one, gives an empty string, meaning there is no next level.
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
    // The three names cover three outcomes: the first is answered on FinishPanel, the second
    // passes that panel by and is answered on the canvas, and the third finds no receiver. A name
    // without a receiver does not make Click return false.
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
    // Read before closing, this shows that neither adding the component nor running a frame has
    // stored the stage; the 2 appears on disk once the scenes are closed.
    EXPECT_EQ(StoredIntOnDisk("LastStage"), -999);
    engine.Scenes().CloseAll();
    EXPECT_EQ(StoredIntOnDisk("LastStage"), 2);
}

// The lock of a level button and the finish panel's Next ask the build list only: a name must be
// there, and at the place the button opens when it opens a place.
struct SceneAvailabilityTest : testing_support::GameFixture {
    SceneAvailabilityTest() {
        engine.Scenes().SetBuildList(
            {{0, "Menu", "scenes/menu.json"}, {1, "TestLevel1", "scenes/a.json"}, {2, "TestLevel2", "scenes/b.json"}});
    }
    // The fields are filled in between BeginBuild and EndBuild, because the lock has to see its
    // complete settings when it first decides. The test checks the result with no frame in
    // between. Locked starts hidden, so a missing scene has to bring it up.
    game::SceneAvailability& Make(const char* sceneName, int buildIndex, bool nextLevel) {
        Entity& button = scene.CreateEntity("Button");
        Entity& shown = scene.CreateEntity("Gems", &button);
        Entity& locked = scene.CreateEntity("Locked", &button);
        locked.SetActive(false);
        auto& click = button.AddComponent<engine::Button>();
        engine.BeginBuild();
        auto& lock = button.AddComponent<game::SceneAvailability>();
        lock.SceneName = sceneName;
        lock.BuildIndex = buildIndex;
        lock.NextLevel = nextLevel;
        lock.Target = &click;
        lock.ShownWhenAvailable = {&shown};
        lock.ShownWhenMissing = {&locked};
        engine.EndBuild();
        return lock;
    }
};

// An index of -1 asks for no particular place, so the name alone decides. TestLevel2 is listed at
// 2, hence asking for it at 3 stays closed although the name exists. In the last row TestLevel1
// counts on to TestLevel2, which is listed.
TEST_F(SceneAvailabilityTest, AButtonIsOpenOnlyWhileTheBuildListHasItsScene) {
    const struct {
        const char* scene;
        int index;
        bool nextLevel;
        bool open;
    } cases[] = {
        {"TestLevel2", -1, false, true},
        {"TestLevel2", 2, false, true},
        {"TestLevel2", 3, false, false},
        {"TestLevel3", -1, false, false},
        {"TestLevel3", 3, false, false},
        {"", -1, false, false},
        {"", -1, true, true},  // the level after this scene, TestLevel1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.index) + (c.nextLevel ? ", next level" : ""));
        auto& lock = Make(c.scene, c.index, c.nextLevel);
        EXPECT_EQ(lock.Available(), c.open);
        EXPECT_EQ(lock.Target->Interactable, c.open);
        EXPECT_EQ(lock.ShownWhenAvailable[0]->ActiveSelf(), c.open);
        EXPECT_EQ(lock.ShownWhenMissing[0]->ActiveSelf(), !c.open);
        // Each case removes its button, so the next one starts without the previous lock in the
        // scene.
        lock.GetEntity().Remove();
        Frames(1);
    }
}

TEST(FloatingDecorationMotion, ItSwaysAroundItsPlaceAndABubbleStartsAgainFromBelow) {
    engine::FloatingDecoration bob;
    bob.Sway = {4.0f, 10.0f};
    bob.SwayPeriod = 2.0f;
    // With a period of 2 seconds the sway peaks a quarter of the way in, at 0.5, reaching the full
    // 4 and 10. At 1.5 it is at the opposite end, -10.
    EXPECT_NEAR(bob.Displacement(0.0).y, 0.0f, 1e-4f);
    EXPECT_NEAR(bob.Displacement(0.5).y, 10.0f, 1e-4f);
    EXPECT_NEAR(bob.Displacement(0.5).x, 4.0f, 1e-4f);
    EXPECT_NEAR(bob.Displacement(1.5).y, -10.0f, 1e-4f);
    EXPECT_NEAR(bob.Displacement(2.0).y, 0.0f, 1e-3f) << "back where it began";

    engine::FloatingDecoration bubble;
    // With no sway, the displacement comes from the rise alone.
    bubble.Sway = {0.0f, 0.0f};
    bubble.RiseSpeed = 100.0f;
    bubble.RiseDistance = 300.0f;
    EXPECT_NEAR(bubble.Displacement(1.0).y, -100.0f, 1e-3f) << "up is towards the top of the screen";
    EXPECT_NEAR(bubble.Displacement(2.9).y, -290.0f, 1e-3f);
    // After 3.1 seconds at 100 per second the bubble would have risen 310; the rise wraps at 300,
    // which leaves 10.
    EXPECT_NEAR(bubble.Displacement(3.1).y, -10.0f, 1e-3f) << "from below again";
}

}  // namespace
