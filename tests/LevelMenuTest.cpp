#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/MainMenuScript.h"
#include "support/LevelBots.h"
#include "support/PlayedGameTest.h"

namespace {

using ::testing::Contains;
using testing_support::MenuPlayer;

constexpr const char* kLevel = "UnderWaterKingdomLevel1";
constexpr const char* kMenu = "HUD/Menu/";
// Longer than any run of the level.
constexpr int kMostFrames = 70 * 60;
const std::string kFinishCard = std::string(kMenu) + "FinishPanel/Card/";

// The in-level menu of the real level scenes, tapped by a finger.
struct LevelMenuTest : testing_support::PlayedGameTest {
    // The level's first frame and one more, in which everything that starts late has started.
    void Start(const char* scene) {
        PlayedGameTest::Start(scene);
        game.Frames(1);
    }
    game::InGameMenu& Menu() { return *game.Find("HUD").GetComponent<game::InGameMenu>(); }
    game::GameManager& Manager() { return *game.Find("GameManager").GetComponent<game::GameManager>(); }
    bool Paused() { return game.Find(std::string(kMenu) + "PausePanel").ActiveSelf(); }
    // The path bot swims the level to its finish.
    void SwimToTheFinish() {
        testing_support::PathBot swimmer(game.Engine());
        game.Input().SetSource(&swimmer);
        for (int i = 0; i < kMostFrames && !Manager().GetFinishState(); ++i) game.Frames(1);
        game.Input().SetSource(nullptr);
        ASSERT_TRUE(Manager().GetFinishState());
    }
    // The finish panel holds taps off until it has come in, then lets them through.
    void WaitForTheFinishPanel(MenuPlayer& fingers) {
        const std::string locker = std::string(kMenu) + "FinishPanel/Locker";
        EXPECT_TRUE(game.Find(locker).ActiveSelf()) << "taps held off at first";
        ASSERT_TRUE(fingers.RunUntil([&] { return !game.Find(locker).ActiveSelf(); }, 60));
    }
    // A reader taps Next whenever it shows, page after page, until the cut scene opens a scene.
    void ReadCutScene(const std::string& panel) {
        ASSERT_EQ(player.Scene(), "CutScene");
        const std::string next = "CutSceneCanvas/" + panel + "/Next";
        ASSERT_TRUE(player.RunUntil(
            [&] {
                if (player.Scene() != "CutScene") return true;
                if (game.Find(next).ActiveInHierarchy()) player.Tap(next);
                return player.Scene() != "CutScene";
            },
            60 * 60));
    }
};

// The alpha a player sees on an element: its own colour's, times that of every live fading
// group on it and above it, as the UI draws it.
float ShownAlpha(const engine::Entity& element) {
    float alpha = 1.0f;
    if (const auto* image = element.GetComponent<engine::Image>()) alpha = image->Color.a * image->FadeAlpha();
    if (const auto* text = element.GetComponent<engine::TextLabel>()) alpha = text->Color.a;
    for (const engine::Entity* e = &element; e; e = e->Parent())
        for (const auto* group : e->GetComponents<engine::FadingGroup>())
            if (group->IsLive()) alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
    return alpha;
}

TEST_F(LevelMenuTest, ThePanelsOfTheMenuAreTheGameManagersAndTheCanvasIsScaledForPortrait) {
    Start(kLevel);
    EXPECT_EQ(Manager().finishPanel.Get(), &game.Find(std::string(kMenu) + "FinishPanel"));
    EXPECT_EQ(Manager().GameOverPanel.Get(), &game.Find(std::string(kMenu) + "GameOverPanel"));
    const auto& scaler = *game.Find("HUD").GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler.ScaleMode, engine::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.ReferenceResolution, engine::Vec2(720, 1200));
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight, 0.3f);
    for (const char* panel : {"FinishPanel", "GameOverPanel", "PausePanel"})
        EXPECT_FALSE(game.Find(std::string(kMenu) + panel).ActiveSelf()) << panel;
}

// Other parts of the game change the time scale during play (the runner plays at 1.1): resuming
// gives back what was there, not 1.
TEST_F(LevelMenuTest, PauseFreezesTheGameAndResumeGivesBackTheTimeScaleItHad) {
    Start(kLevel);
    engine::Time::SetScale(1.1f);
    player.Tap(std::string(kMenu) + "PauseButton");
    const float x = game.Find("Swimmer").Position().x;
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Menu().IsPaused());
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    game.Frames(30);
    EXPECT_EQ(game.Find("Swimmer").Position().x, x) << "nothing moves while paused";
    player.Tap(std::string(kMenu) + "PausePanel/Card/Resume");
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.1f);
    game.Frames(10);
    EXPECT_GT(game.Find("Swimmer").Position().x, x);
}

TEST_F(LevelMenuTest, ReplayWhilePausedStartsTheLevelAfreshAtTimeScaleOne) {
    Start(kLevel);
    game.Frames(120);
    const float farther = game.Find("Swimmer").Position().x;
    player.Tap(std::string(kMenu) + "PauseButton");
    player.Tap(std::string(kMenu) + "PausePanel/Card/Replay");
    EXPECT_EQ(player.Scene(), kLevel);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_FALSE(Paused());
    EXPECT_LT(game.Find("Swimmer").Position().x, farther) << "back at the start";
}

// Leaving a level by any way stores its stage; a stage stored before proves the write.
TEST_F(LevelMenuTest, EveryWayOutOfALevelRemembersItsStage) {
    struct Route {
        std::vector<std::string> taps;
        const char* arrives;
    };
    const std::vector<Route> routes{
        {{"PauseButton", "PausePanel/Card/Home"}, "Menu"},
        {{"PauseButton", "PausePanel/Card/Stages"}, "MenuWithStage"},
        {{"PauseButton", "PausePanel/Card/Replay"}, kLevel},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.arrives);
        game.Store().SetInt("LastStage", 3);
        Start(kLevel);
        for (const std::string& tap : route.taps) player.Tap(kMenu + tap);
        EXPECT_EQ(player.Scene(), route.arrives);
        EXPECT_EQ(game.Store().GetInt("LastStage", -1), 0);
    }
}

TEST_F(LevelMenuTest, TheStageSelectButtonReopensTheStageSelectOnTheStageJustPlayed) {
    game.Store().SetInt("LastStage", 2);
    Start(kLevel);
    player.Tap(std::string(kMenu) + "PauseButton");
    player.Tap(std::string(kMenu) + "PausePanel/Card/Stages");
    ASSERT_EQ(player.Scene(), "MenuWithStage");
    game.Frames(2);
    EXPECT_TRUE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy());
    EXPECT_TRUE(game.Find("Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content").ActiveInHierarchy());
    EXPECT_FALSE(game.Find("Menu/StoryPanel/Content/Cards/DrLockesCircus").ActiveSelf());
}

// On a desktop: Esc pauses and resumes and no longer quits from a level, R replays; in a menu
// Esc steps back and quits from the home screen.
TEST_F(LevelMenuTest, DesktopKeysPauseAndReplayInALevelAndStepBackInAMenu) {
    Start(kLevel);
    EXPECT_TRUE(player.Press(engine::Key::Escape));
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(player.Press(engine::Key::Escape));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    game.Frames(60);
    const float x = game.Find("Swimmer").Position().x;
    EXPECT_TRUE(player.Press(engine::Key::R));
    EXPECT_EQ(player.Scene(), kLevel);
    EXPECT_LT(game.Find("Swimmer").Position().x, x);

    Start("MenuWithStage");
    EXPECT_TRUE(player.Press(engine::Key::Escape)) << "closes the stage select";
    EXPECT_FALSE(game.Find("Menu/StoryPanel/Content").ActiveInHierarchy());
    player.Tap("Menu/Credits");
    EXPECT_TRUE(player.Press(engine::Key::Escape)) << "leaves the credits";
    EXPECT_TRUE(game.Find("Menu/Logo").ActiveSelf());
    EXPECT_TRUE(player.Press(engine::Key::R)) << "nothing to replay in a menu";
    EXPECT_EQ(player.Scene(), "MenuWithStage");
    EXPECT_FALSE(player.Press(engine::Key::Escape)) << "quits from the home screen";
}

// A game that goes out of sight (window hidden or left, tab switched, phone locked) pauses a
// level in play as its pause button does, and only the player resumes it: going out of sight
// again keeps it paused. A finished level and a menu are left as they are.
TEST_F(LevelMenuTest, GoingOutOfSightPausesALevelInPlayUntilThePlayerResumes) {
    Start(kLevel);
    game.Game().WentOutOfSight();
    game.Frames(1);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    game.Game().WentOutOfSight();
    game.Frames(1);
    EXPECT_TRUE(Paused()) << "still paused";
    player.Tap(std::string(kMenu) + "PausePanel/Card/Resume");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::Scale(), 1.0f);

    Manager().FinishHit();
    game.Frames(3);
    game.Game().WentOutOfSight();
    game.Frames(1);
    EXPECT_FALSE(Paused()) << "no pause over a finished level";
    EXPECT_FALSE(Menu().IsPaused());

    Start("Menu");
    game.Game().WentOutOfSight();
    game.Frames(1);
    EXPECT_EQ(player.Scene(), "Menu");
}

// The whole way a player goes: the menu, the story, the first level played to its finish, and
// on. The finish panel holds taps off until it has come in.
TEST_F(LevelMenuTest, FromTheMenuThroughTheFirstLevelToItsFinishAndOn) {
    ASSERT_TRUE(game.Engine().Scenes().LoadScene(0));  // what the game opens at launch
    game.Frames(2);
    ASSERT_EQ(player.Scene(), "Menu");
    player.Tap("Menu/Story");
    player.Tap("Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content/Level1");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage1Intro");
    ReadCutScene("Stage1Intro");
    ASSERT_EQ(player.Scene(), kLevel);
    game.Frames(1);

    SwimToTheFinish();
    MenuPlayer fingers(game);
    WaitForTheFinishPanel(fingers);
    EXPECT_FALSE(game.Find(kFinishCard + "Stages").ActiveSelf()) << "the next level is there";
    fingers.Tap(kFinishCard + "Next");
    EXPECT_EQ(fingers.Scene(), "UnderWaterKingdomLevel2");
}

// Next is offered only when the next level exists; otherwise the stage select takes its place,
// opened on the stage just played.
TEST_F(LevelMenuTest, AFinishWithNoNextLevelLeadsToTheStageSelect) {
    auto list = game.Engine().Scenes().BuildList();
    std::erase_if(list, [](const engine::BuildEntry& entry) { return entry.name == "UnderWaterKingdomLevel2"; });
    game.Engine().Scenes().SetBuildList(list);
    Start(kLevel);

    SwimToTheFinish();
    MenuPlayer fingers(game);
    WaitForTheFinishPanel(fingers);
    EXPECT_FALSE(game.Find(kFinishCard + "Next").ActiveSelf()) << "no way on to a level that is not there";
    fingers.Tap(kFinishCard + "Stages");
    EXPECT_EQ(fingers.Scene(), "MenuWithStage");
    game.Frames(1);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(game.Find("Menu").GetComponent<game::MainMenuScript>()->GetMeCurrent(), 0) << "on the stage just played";
}

// The second stage from the stage select, through its opening cut scene, and back: the stage
// select comes back on the stage just played.
TEST_F(LevelMenuTest, TheStageSelectComesBackOnTheSecondStageAfterPlayingIt) {
    Start("Menu");
    player.Tap("Menu/Story");
    player.Tap("Menu/StoryPanel/Content/Right");
    player.Tap("Menu/StoryPanel/Content/Cards/SunnyForest/Content/Level1");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage1Outro");
    ReadCutScene("Stage1Outro");
    ASSERT_EQ(player.Scene(), "SunnyForestLevel1");
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), 6);
    game.Frames(30);
    player.Tap(std::string(kMenu) + "PauseButton");
    player.Tap(std::string(kMenu) + "PausePanel/Card/Stages");
    ASSERT_EQ(player.Scene(), "MenuWithStage");
    game.Frames(2);
    EXPECT_EQ(game.Find("Menu").GetComponent<game::MainMenuScript>()->GetMeCurrent(), 1);
    EXPECT_TRUE(game.Find("Menu/StoryPanel/Content/Backgrounds/SunnyForest").ActiveSelf());
    EXPECT_FALSE(game.Find("Menu/StoryPanel/Content/Backgrounds/UnderWaterKingdom").ActiveSelf());
    EXPECT_TRUE(game.Find("Menu/StoryPanel/Content/Cards/SunnyForest/Content").ActiveInHierarchy());
}

TEST_F(LevelMenuTest, TheGameOverPanelOffersAnotherTryAndTheWayHome) {
    Start(kLevel);
    testing_support::RecklessBot reckless(game.Engine());
    game.Input().SetSource(&reckless);
    const std::string panel = std::string(kMenu) + "GameOverPanel";
    for (int i = 0; i < kMostFrames && !game.Find(panel).ActiveSelf(); ++i) game.Frames(1);
    ASSERT_TRUE(game.Find(panel).ActiveSelf());
    // The reckless player lets go of the screen (it may have died diving) and taps the panel.
    reckless.LetGo();
    game.Frames(1);
    MenuPlayer fingers(game);
    game.Frames(40);  // the panel comes in
    fingers.Tap(panel + "/Card/Replay");
    EXPECT_EQ(fingers.Scene(), kLevel);
    EXPECT_FALSE(Manager().getLifeState()) << "a fresh attempt";
}

TEST_F(LevelMenuTest, EndlessFromTheMenuAndBackHome) {
    Start("Menu");
    player.Tap("Menu/Endless");
    ASSERT_EQ(player.Scene(), "Endless");
    game.Frames(60);
    player.Tap(std::string(kMenu) + "PauseButton");
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    player.Tap(std::string(kMenu) + "PausePanel/Card/Home");
    EXPECT_EQ(player.Scene(), "Menu");
    game.Frames(1);
    EXPECT_EQ(engine::Time::Scale(), 1.0f) << "the menu starts the clock again";
}

// Each panel comes in as one piece: its title and its buttons are exactly as faint as its card in
// every frame of the fade, from nearly nothing to fully there.
TEST_F(LevelMenuTest, EveryPanelFadesInWholeItsTitleAndButtonsWithItsCard) {
    const struct {
        const char* panel;
        const char* button;
        std::function<void(LevelMenuTest&)> show;
    } panels[] = {
        {"FinishPanel", "Replay", [](LevelMenuTest& t) { t.Manager().FinishHit(); }},
        {"GameOverPanel", "Home", [](LevelMenuTest& t) { t.Manager().CaveHitDead(); }},
        {"PausePanel", "Stages", [](LevelMenuTest& t) { t.Menu().PlayPause(); }},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        Start(kLevel);
        const std::string card = std::string(kMenu) + p.panel + "/Card";
        p.show(*this);
        std::vector<float> cardAlphas;
        for (int frame = 0; frame < 40 && (cardAlphas.empty() || cardAlphas.back() < 1.0f); ++frame) {
            game.Frames(1);
            if (!game.Find(card).ActiveInHierarchy()) continue;  // the dead swimmer calls for its panel
            const float shown = ShownAlpha(game.Find(card));
            EXPECT_FLOAT_EQ(ShownAlpha(game.Find(card + "/Title")), shown) << "frame " << frame;
            EXPECT_FLOAT_EQ(ShownAlpha(game.Find(card + "/" + p.button)), shown) << "frame " << frame;
            EXPECT_FLOAT_EQ(ShownAlpha(game.Find(card + "/" + p.button + "/Icon")), shown) << "frame " << frame;
            cardAlphas.push_back(shown);
        }
        ASSERT_GE(cardAlphas.size(), 3u);
        EXPECT_LT(cardAlphas.front(), 0.5f) << "it fades in rather than pops up";
        EXPECT_EQ(cardAlphas.back(), 1.0f);
    }
    // The pause panel fades in again each time it opens.
    Menu().PlayPause();
    Menu().PlayPause();
    game.Frames(1);
    EXPECT_LT(ShownAlpha(game.Find(std::string(kMenu) + "PausePanel/Card")), 0.5f);
}

// A finished or a lost level keeps its own panel up: the pause button goes away and Esc does not
// pause. Only the lost level plays the game-over sound, once.
TEST_F(LevelMenuTest, NoPauseOverAFinishedOrLostLevelAndGameOverSoundsOnce) {
    const struct {
        const char* panel;
        std::function<void(game::GameManager&)> end;
        int gameOverSounds;
    } endings[] = {
        {"FinishPanel", [](game::GameManager& m) { m.FinishHit(); }, 0},
        {"GameOverPanel", [](game::GameManager& m) { m.CaveHitDead(); }, 1},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.panel);
        Start(kLevel);
        const std::string panel = std::string(kMenu) + ending.panel;
        const int soundsBefore = game.TimesPlayed("gameover");
        EXPECT_TRUE(game.Find(std::string(kMenu) + "PauseButton").ActiveInHierarchy());
        ending.end(Manager());
        game.Frames(3);
        ASSERT_TRUE(game.Find(panel).ActiveSelf());
        EXPECT_FALSE(game.Find(std::string(kMenu) + "PauseButton").ActiveInHierarchy());
        const float scale = engine::Time::Scale();
        EXPECT_TRUE(player.Press(engine::Key::Escape));
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(Menu().IsPaused());
        EXPECT_TRUE(game.Find(panel).ActiveSelf());
        EXPECT_EQ(engine::Time::Scale(), scale) << "Esc leaves the time scale alone";
        game.Frames(60);
        EXPECT_EQ(game.TimesPlayed("gameover") - soundsBefore, ending.gameOverSounds);
    }
}

}  // namespace
