#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldOffPresses.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "level/GameManager.h"
#include "level/SavedProgressKeys.h"
#include "menus/cutscenes/CutSceneManager.h"
#include "menus/navigation/InGameMenu.h"
#include "support/PlayedGameTest.h"

// The game played with a keyboard and a game controller: the focus over the menus' buttons,
// Back in every kind of scene, the cut scenes' keys, and the panels that come up over play.
namespace {

using engine::GamepadButton;
using engine::InputEvent;
using engine::Key;

constexpr const char* kWaterLevel = "UnderWaterKingdomLevel1";
constexpr const char* kMenu = "HUD/Menu/";

InputEvent PadEvent(InputEvent::Type type, GamepadButton button = GamepadButton::A, std::int64_t pad = 0) {
    InputEvent event;
    event.type = type;
    event.gamepad = pad;
    event.button = button;
    return event;
}

InputEvent StickEvent(engine::GamepadAxis axis, float value, std::int64_t pad = 0) {
    InputEvent event;
    event.type = InputEvent::Type::GamepadAxisMove;
    event.gamepad = pad;
    event.axis = axis;
    event.value = value;
    return event;
}

InputEvent KeyEvent(InputEvent::Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

InputEvent FingerEvent(InputEvent::Type type, engine::Vec2 at, std::int64_t finger = 40) {
    InputEvent event;
    event.type = type;
    event.fingerId = finger;
    event.position = at;
    return event;
}

struct KeysAndGamepadsTest : testing_support::PlayedGameTest {
    engine::UiSystem& Ui() { return game.Game().Ui(); }
    // The entity of the focused button, or null while no ring shows.
    const engine::Entity* FocusedEntity() {
        const engine::Button* button = Ui().Focus().Focused();
        return button ? &button->GetEntity() : nullptr;
    }
    std::string FocusedPath() {
        const engine::Entity* entity = FocusedEntity();
        return entity ? entity->Path() : "(none)";
    }
    // Where a finger goes down to press the element at `path`, window pixels.
    engine::Vec2 WindowPointOf(const std::string& path) {
        const auto rect = engine::RectLayout::FrameRect(game.Find(path));
        return Ui().WindowLetterbox().ReferenceToWindow(rect->Center());
    }
    game::GameManager& Manager() { return *game.Find("GameManager").GetComponent<game::GameManager>(); }
    game::InGameMenu& LevelMenu() { return *game.Find("HUD").GetComponent<game::InGameMenu>(); }
    bool Paused() { return game.Find(std::string(kMenu) + "PausePanel").ActiveSelf(); }
};

// --- the focus -------------------------------------------------------------------------------

// One player's walk over the home screen: each step's input and where the ring is after it.
TEST_F(KeysAndGamepadsTest, KeysShowTheFocusThenMoveItInReadingOrderAndByDirection) {
    Start("Menu");
    game.Frames(1);
    EXPECT_EQ(FocusedEntity(), nullptr) << "no ring before a key is used";
    struct Step {
        std::function<void()> input;
        const char* focused;
    };
    const std::vector<Step> steps{
        {[&] { player.Press(Key::Down); }, "Menu/Story"},  // the first use only shows it
        {[&] { player.Press(Key::Down); }, "Menu/Endless"},
        {[&] { player.Press(Key::Down); }, "Menu/Credits"},
        {[&] { player.Press(Key::Down); }, "Menu/Options"},
        {[&] { player.Press(Key::Down); }, "Menu/Options"},  // nothing below: it stays
        {[&] { player.Press(Key::Tab); }, "Menu/Story"},     // Tab walks round
        {[&] { player.Press(Key::Up); }, "Menu/Story"},
        {[&] {
             player.Next(KeyEvent(InputEvent::Type::KeyDown, Key::Shift));
             player.Press(Key::Tab);
             player.Next(KeyEvent(InputEvent::Type::KeyUp, Key::Shift));
             game.Frames(1);
         },
         "Menu/Options"},  // Shift+Tab walks back
        {[&] { player.Press(Key::Up); }, "Menu/Credits"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].input();
        EXPECT_EQ(FocusedPath(), steps[i].focused);
        EXPECT_FALSE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy()) << "moving presses nothing";
    }
    // A tap hides the ring: a player who touches sees none.
    player.Tap("Menu/Story");
    EXPECT_EQ(FocusedEntity(), nullptr);
}

// Enter, Space and a controller's A press the focused button through its own listeners: the
// story panel opens and Back (the StoryHome button) closes it, as taps would.
TEST_F(KeysAndGamepadsTest, EnterSpaceAndAPressTheFocusedButtonAsATapWould) {
    for (const auto& press : std::vector<std::function<void(testing_support::MenuPlayer&)>>{
             [](auto& p) { p.Press(Key::Enter); },
             [](auto& p) { p.Press(Key::Space); },
             [](auto& p) { p.PressPad(GamepadButton::A); },
         }) {
        Start("Menu");
        player.Press(Key::Down);
        ASSERT_EQ(FocusedPath(), "Menu/Story");
        const int clicks = game.TimesPlayed("click");
        press(player);
        game.Frames(60);  // the story panel slides in
        EXPECT_TRUE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy());
        EXPECT_EQ(game.TimesPlayed("click"), clicks + 1) << "the button's own click";
        EXPECT_EQ(FocusedPath(), "Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content/Level1")
            << "the focus goes on to the panel's first button";
    }
}

// The d-pad moves as the arrows do; the stick moves once past its dead zone, then again only
// after the repeat delay while it is held over.
TEST_F(KeysAndGamepadsTest, TheDpadAndTheStickMoveTheFocusWithADeadZoneAndARepeatDelay) {
    Start("Menu");
    player.Next(PadEvent(InputEvent::Type::GamepadAdded));
    player.PressPad(GamepadButton::DpadDown);
    ASSERT_EQ(FocusedPath(), "Menu/Story");
    player.PressPad(GamepadButton::DpadDown);
    EXPECT_EQ(FocusedPath(), "Menu/Endless");
    player.PressPad(GamepadButton::DpadUp);
    EXPECT_EQ(FocusedPath(), "Menu/Story");

    player.Next(StickEvent(engine::GamepadAxis::LeftY, 0.3f));
    game.Frames(30);
    EXPECT_EQ(FocusedPath(), "Menu/Story") << "inside the dead zone";
    player.Next(StickEvent(engine::GamepadAxis::LeftY, 0.9f));
    game.Frames(2);
    EXPECT_EQ(FocusedPath(), "Menu/Endless");
    const auto& bindings = Ui().Focus().Bindings();
    game.Frames(static_cast<int>(bindings.repeatDelay * 60.0f) - 6);
    EXPECT_EQ(FocusedPath(), "Menu/Endless") << "held, it waits for the repeat delay";
    game.Frames(10);
    EXPECT_EQ(FocusedPath(), "Menu/Credits") << "then moves again";
    player.Next(StickEvent(engine::GamepadAxis::LeftY, -0.9f));
    game.Frames(2);
    EXPECT_EQ(FocusedPath(), "Menu/Endless") << "turned the other way, it moves at once";
}

// In play the arrows, Space and A steer the character: no focus there. Paused, finished or
// lost, the level's panel takes it.
TEST_F(KeysAndGamepadsTest, TheFocusStaysOutOfPlayAndComesToThePausePanel) {
    Start(kWaterLevel);
    game.Frames(1);
    player.Press(Key::Down);
    player.Press(Key::Tab);
    EXPECT_EQ(FocusedEntity(), nullptr);
    player.Press(Key::Escape);
    ASSERT_TRUE(Paused());
    player.Press(Key::Down);
    EXPECT_EQ(FocusedPath(), std::string(kMenu) + "PausePanel/Card/Resume")
        << "the pause panel's buttons only: it covers the HUD";
    player.Press(Key::Enter);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(FocusedEntity(), nullptr) << "back in play";
}

// --- Back ------------------------------------------------------------------------------------

// Escape, a phone's back key and a controller's B: each does the same in every kind of scene.
const std::vector<std::function<bool(testing_support::MenuPlayer&)>>& Backs() {
    static const std::vector<std::function<bool(testing_support::MenuPlayer&)>> backs{
        [](auto& p) { return p.Press(Key::Escape); },
        [](auto& p) { return p.Press(Key::Back); },
        [](auto& p) { return p.PressPad(GamepadButton::B); },
    };
    return backs;
}

TEST_F(KeysAndGamepadsTest, BackPausesStepsBackOrSkipsByTheSceneItIsUsedIn) {
    for (std::size_t b = 0; b < Backs().size(); ++b) {
        SCOPED_TRACE("back " + std::to_string(b));
        const auto& back = Backs()[b];
        for (const char* level : {kWaterLevel, "Endless"}) {
            SCOPED_TRACE(level);
            Start(level);
            game.Frames(1);
            EXPECT_TRUE(back(player));
            EXPECT_TRUE(Paused());
            EXPECT_EQ(engine::Time::Scale(), 0.0f);
            EXPECT_TRUE(back(player));
            EXPECT_FALSE(Paused()) << "and resumes";
            Manager().CaveHitDead();
            game.Frames(3);
            EXPECT_TRUE(back(player));
            EXPECT_FALSE(Paused()) << "no pause over a lost level";
        }

        Start("Menu");
        player.Tap("Menu/Story");
        game.Frames(30);
        EXPECT_TRUE(back(player));
        game.Frames(30);
        EXPECT_FALSE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy()) << "the story panel closes";
        player.Tap("Menu/Credits");
        EXPECT_TRUE(back(player));
        EXPECT_TRUE(game.Find("Menu/Logo").ActiveSelf()) << "the credits go back home";

        game.Store().SetString(game::SavedProgressKeys::kStageScene, "Stage1Intro");
        Start("CutScene");
        EXPECT_TRUE(back(player));
        game.Frames(1);
        EXPECT_EQ(player.Scene(), kWaterLevel) << "a cut scene is skipped";
    }
}

TEST(KeysAndGamepads, BackQuitsFromTheHomeScreenOnly) {
    for (std::size_t b = 0; b < Backs().size(); ++b) {
        SCOPED_TRACE("back " + std::to_string(b));
        testing_support::HeadlessGame game;
        testing_support::MenuPlayer player(game);
        ASSERT_TRUE(game.Open("Loading"));
        EXPECT_TRUE(Backs()[b](player)) << "not from the loading screen";
        ASSERT_TRUE(game.Open("Menu"));
        game.Frames(1);
        EXPECT_FALSE(Backs()[b](player));
    }
}

// A menu screen that marks its way back is left by it, not by the home screen's rules.
TEST_F(KeysAndGamepadsTest, BackPressesAMenuScreensMarkedWayBack) {
    Start("Menu");
    game.Find("Menu/Credits").AddComponent<engine::BackButton>();
    EXPECT_TRUE(player.Press(Key::Escape)) << "no quitting while a way back is marked";
    EXPECT_FALSE(game.Find("Menu/Logo").ActiveSelf()) << "the marked button was pressed: the credits show";
}

// A controller's Start pauses and resumes as the pause button does.
TEST_F(KeysAndGamepadsTest, StartPausesAndResumesALevel) {
    Start("SunnyForestLevel1");
    game.Frames(1);
    player.PressPad(GamepadButton::Start);
    EXPECT_TRUE(Paused());
    player.PressPad(GamepadButton::Start);
    EXPECT_FALSE(Paused());
}

// --- cut scenes ------------------------------------------------------------------------------

// Skipped at its first page, each cut scene opens what its own end opens.
TEST_F(KeysAndGamepadsTest, SkippingACutSceneLandsWhereItsEndLeads) {
    const std::vector<std::pair<std::string, std::string>> ends{
        {"Stage1Intro", "UnderWaterKingdomLevel1"}, {"Stage1Outro", "SunnyForestLevel1"},
        {"Stage2Outro", "DrLockesCircusLevel1"},    {"Stage3Outro", "DarkForestLevel1"},
        {"Stage4Outro", "BeachCliffsLevel1"},       {"Stage5Outro", "Menu"},
    };
    ASSERT_EQ(ends.size(), game::CutSceneManager::kCutSceneNames.size());
    for (const auto& [cutScene, lands] : ends) {
        SCOPED_TRACE(cutScene);
        game.Store().SetString(game::SavedProgressKeys::kStageScene, cutScene);
        Start("CutScene");
        game.Frames(1);
        ASSERT_TRUE(game.Find("CutSceneCanvas/" + cutScene).ActiveSelf());
        EXPECT_TRUE(player.Press(Key::Escape));
        game.Frames(1);
        EXPECT_EQ(player.Scene(), lands);
    }
}

// Space, Enter, A and a tap off the buttons each turn the page as Next does: pressed whenever
// Next shows, they read the cut scene to its end.
TEST_F(KeysAndGamepadsTest, SpaceEnterAAndATapTurnTheCutScenesPages) {
    const std::vector<std::function<void(KeysAndGamepadsTest&)>> turns{
        [](auto& t) { t.player.Press(Key::Space); },
        [](auto& t) { t.player.Press(Key::Enter); },
        [](auto& t) { t.player.PressPad(GamepadButton::A); },
        [](auto& t) {
            t.player.Next(FingerEvent(InputEvent::Type::FingerDown, {225, 120}));
            t.game.Frames(1);
            t.player.Next(FingerEvent(InputEvent::Type::FingerUp, {225, 120}));
            t.game.Frames(2);
        },
    };
    for (std::size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i));
        game.Store().SetString(game::SavedProgressKeys::kStageScene, "Stage1Outro");
        Start("CutScene");
        const std::string panel = "CutSceneCanvas/Stage1Outro/";
        int pagesTurned = 0;
        ASSERT_TRUE(player.RunUntil(
            [&] {
                if (player.Scene() != "CutScene") return true;
                if (game.Find(panel + "Next").ActiveInHierarchy()) {
                    turns[i](*this);
                    ++pagesTurned;
                }
                return player.Scene() != "CutScene";
            },
            60 * 60));
        EXPECT_EQ(player.Scene(), "SunnyForestLevel1");
        EXPECT_EQ(pagesTurned, 3) << "one turn a page";
    }
}

// --- panels that come up over play ---------------------------------------------------------

// A finger down before the game-over panel shows, lifted over its Replay button, and a tap
// begun while the panel comes in press nothing; a tap begun once it is in replays.
TEST_F(KeysAndGamepadsTest, OnlyATapBegunAfterTheGameOverPanelIsInCounts) {
    Start(kWaterLevel);
    game.Frames(1);
    const std::string replay = std::string(kMenu) + "GameOverPanel/Card/Replay";
    player.Next(FingerEvent(InputEvent::Type::FingerDown, {225, 400}, 7));  // diving
    game.Frames(5);
    Manager().CaveHitDead();
    game.Frames(3);
    ASSERT_TRUE(game.Find(std::string(kMenu) + "GameOverPanel").ActiveSelf());
    game.Frames(60);  // held all through the panel's coming in
    const engine::Vec2 onReplay = WindowPointOf(replay);
    player.Next(FingerEvent(InputEvent::Type::FingerMove, onReplay, 7));
    game.Frames(1);
    player.Next(FingerEvent(InputEvent::Type::FingerUp, onReplay, 7));
    game.Frames(3);
    EXPECT_TRUE(Manager().getLifeState()) << "the held finger replays nothing";
    EXPECT_EQ(player.Scene(), kWaterLevel);

    // Shown again (a fresh attempt from code), then tapped at once, then once it is in.
    LevelMenu().ReplayThisLevel();
    game.Frames(2);
    Manager().CaveHitDead();
    game.Frames(2);
    const double shownAt = engine::Time::RealNow();
    player.Next(FingerEvent(InputEvent::Type::FingerDown, WindowPointOf(replay), 8));
    game.Frames(20);
    player.Next(FingerEvent(InputEvent::Type::FingerUp, WindowPointOf(replay), 8));
    game.Frames(60);
    EXPECT_TRUE(Manager().getLifeState()) << "a tap begun as it came in replays nothing";
    EXPECT_GT(engine::Time::RealNow() - shownAt, 0.6);
    player.Tap(replay);
    EXPECT_FALSE(Manager().getLifeState()) << "a tap begun once it is in replays";
}

// The same for a finished level's panel and for the keys: Enter on its focused button counts
// only once the panel is in.
TEST_F(KeysAndGamepadsTest, KeysOnTheFinishPanelCountOnlyOnceItIsIn) {
    Start(kWaterLevel);
    game.Frames(1);
    Manager().FinishHit();
    game.Frames(2);
    ASSERT_TRUE(game.Find(std::string(kMenu) + "FinishPanel").ActiveSelf());
    player.Press(Key::Enter);
    player.Press(Key::Enter);
    game.Frames(20);
    EXPECT_TRUE(Manager().GetFinishState()) << "pressed while it comes in: still the finished level";
    game.Frames(20);
    player.Press(Key::Down);
    ASSERT_NE(FocusedEntity(), nullptr);
    const std::string focused = FocusedPath();
    EXPECT_NE(focused.find("FinishPanel/Card/"), std::string::npos) << focused;
    player.Press(Key::Enter);
    game.Frames(2);
    const bool leftOrReplayed = player.Scene() != kWaterLevel || !Manager().GetFinishState();
    EXPECT_TRUE(leftOrReplayed) << focused << " pressed once the panel is in";
}

// Every panel that comes up by itself over play holds presses off for at least 0.6 s; the pause
// panel, which the player opens, does not.
TEST_F(KeysAndGamepadsTest, ThePanelsThatComeUpByThemselvesHoldPressesOff) {
    struct Panel {
        const char* scene;
        std::string path;
        bool holdsOff;
    };
    const std::vector<Panel> panels{
        {kWaterLevel, std::string(kMenu) + "FinishPanel", true},
        {kWaterLevel, std::string(kMenu) + "GameOverPanel", true},
        {kWaterLevel, std::string(kMenu) + "PausePanel", false},
        {"DrLockesCircusLevel5", std::string(kMenu) + "FinishPanel", true},
        {"DrLockesCircusLevel5", std::string(kMenu) + "GameOverPanel", true},
        {"Endless", "HUD/GameOverPanel", true},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(std::string(panel.scene) + " " + panel.path);
        Start(panel.scene);
        const auto* holdOff = game.Find(panel.path).GetComponent<engine::HoldOffPresses>();
        ASSERT_EQ(holdOff != nullptr, panel.holdsOff);
        if (holdOff) {
            EXPECT_GE(holdOff->Seconds, 0.6f);
        }
    }
}

// --- the character ---------------------------------------------------------------------------

// Space, Up, W and A held dive the swimmer as a held finger does; let go, it rises.
TEST_F(KeysAndGamepadsTest, TheSwimmerDivesWhileSpaceUpWOrAIsHeld) {
    struct Hold {
        const char* name;
        InputEvent down;
        InputEvent up;
    };
    const std::vector<Hold> holds{
        {"space", KeyEvent(InputEvent::Type::KeyDown, Key::Space), KeyEvent(InputEvent::Type::KeyUp, Key::Space)},
        {"up", KeyEvent(InputEvent::Type::KeyDown, Key::Up), KeyEvent(InputEvent::Type::KeyUp, Key::Up)},
        {"w", KeyEvent(InputEvent::Type::KeyDown, Key::W), KeyEvent(InputEvent::Type::KeyUp, Key::W)},
        {"a", PadEvent(InputEvent::Type::GamepadButtonDown), PadEvent(InputEvent::Type::GamepadButtonUp)},
        {"finger", FingerEvent(InputEvent::Type::FingerDown, {225, 400}),
         FingerEvent(InputEvent::Type::FingerUp, {225, 400})},
    };
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        Start(kWaterLevel);
        game.Frames(30);
        const float before = game.Find("Swimmer").Position().y;
        player.Next(hold.down);
        game.Frames(40);
        const float dived = game.Find("Swimmer").Position().y;
        EXPECT_LT(dived, before - 0.2f) << "held, it dives";
        player.Next(hold.up);
        game.Frames(40);
        EXPECT_GT(game.Find("Swimmer").Position().y, dived + 0.2f) << "let go, it rises";
    }
}

// A controller plugged in mid-level dives the swimmer; pulled out with A held, the dive stops
// as if A were let go; plugged in again, it dives again.
TEST_F(KeysAndGamepadsTest, AControllerPluggedInAndOutMidLevel) {
    Start(kWaterLevel);
    game.Frames(30);
    player.Next(PadEvent(InputEvent::Type::GamepadAdded, GamepadButton::A, 3));
    game.Frames(1);
    EXPECT_EQ(game.Input().GamepadCount(), 1);
    const float before = game.Find("Swimmer").Position().y;
    player.Next(PadEvent(InputEvent::Type::GamepadButtonDown, GamepadButton::A, 3));
    game.Frames(40);
    const float dived = game.Find("Swimmer").Position().y;
    EXPECT_LT(dived, before - 0.2f);
    player.Next(PadEvent(InputEvent::Type::GamepadRemoved, GamepadButton::A, 3));
    game.Frames(40);
    EXPECT_EQ(game.Input().GamepadCount(), 0);
    EXPECT_FALSE(game.Input().GamepadButtonHeld(GamepadButton::A));
    const float rose = game.Find("Swimmer").Position().y;
    EXPECT_GT(rose, dived + 0.2f) << "the dive stops with the controller gone";
    player.Next(PadEvent(InputEvent::Type::GamepadAdded, GamepadButton::A, 4));
    game.Frames(1);
    player.Next(PadEvent(InputEvent::Type::GamepadButtonDown, GamepadButton::A, 4));
    game.Frames(40);
    EXPECT_LT(game.Find("Swimmer").Position().y, rose - 0.2f) << "another controller dives again";
}

// The runner jumps on A as on Space.
TEST_F(KeysAndGamepadsTest, TheRunnerJumpsOnA) {
    Start("SunnyForestLevel1");
    game.Frames(60);
    engine::Entity& runner = game.Find("Runner");
    const float ground = runner.Position().y;
    player.PressPad(GamepadButton::A);
    game.Frames(10);
    EXPECT_GT(runner.Position().y, ground + 0.3f);
}

}  // namespace
