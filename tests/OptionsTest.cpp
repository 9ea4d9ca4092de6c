/*
 * Checks the player's options from the settings file up to the screen that changes them. The first
 * group works on a store in a scratch folder, or starts a game on such a store, to see what is
 * read back, refused or applied. The second group plays a game by tapping objects at scene paths,
 * then compares what the labels show, what the sound and render services use and what the store
 * holds. Both groups also cover the progress reset, which shares the store with the options and
 * must leave them alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Game.h"
#include "game/Version.h"
#include "level/GameBuild.h"
#include "level/PlayerOptions.h"
#include "level/SavedProgressKeys.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/OptionsMenu.h"
#include "support/PlayedGameTest.h"
#include "support/ScratchFolder.h"

namespace {

namespace keys = game::SavedProgressKeys;
using game::PlayerOptions;

// --- the options as the store keeps them ------------------------------------------------------

TEST(PlayerOptions, WhatTheStoreHoldsIsReadBackAndWhatNoScreenCouldUseReadsAsTheDefault) {
    const testing_support::ScratchFolder folder("options");
    auto store = engine::SettingsStore::Open(folder / "settings.sqlite");
    // Without a store the options are the defaults, and the next line expects the same volume from
    // a store that is still empty.
    const PlayerOptions defaults = PlayerOptions::Read(nullptr);
    EXPECT_EQ(PlayerOptions::Read(store.get()).musicVolume, defaults.musicVolume);
    EXPECT_TRUE(defaults.ghost) << "the ghost is shown until the player turns it off";
    EXPECT_FALSE(defaults.reducedFlashes);

    // The values set here differ from the defaults checked in this file, so a field that was not
    // saved would show up when read back.
    PlayerOptions chosen;
    chosen.musicVolume = 0.3f;
    chosen.effectsVolume = 0.6f;
    chosen.reducedFlashes = true;
    chosen.fullScreen = true;
    chosen.ghost = false;
    chosen.Save(*store);
    PlayerOptions::SaveWindowSize(*store, 600, 1000);
    // A second store is opened on the same file, so the values have to come from the file and not
    // from memory held by the first. The temporary store lives until the end of this statement,
    // long enough for Read.
    const PlayerOptions read = PlayerOptions::Read(engine::SettingsStore::Open(folder / "settings.sqlite").get());
    EXPECT_FLOAT_EQ(read.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(read.effectsVolume, 0.6f);
    EXPECT_TRUE(read.reducedFlashes);
    EXPECT_TRUE(read.fullScreen);
    EXPECT_FALSE(read.ghost);
    EXPECT_EQ(read.windowWidth, 600);
    EXPECT_EQ(read.windowHeight, 1000);

    // A row pairs an unusable volume with an unusable window size, and the two are judged
    // independently.
    struct Bad {
        const char* what;
        float volume;
        int width, height;
    };
    // (No NaN: the store keeps none, SQLite would make it NULL.)
    for (const Bad& bad : {Bad{"a volume past 1", 1.5f, 10, 1000}, Bad{"a volume below 0", -0.2f, 600, 100000},
                           Bad{"far too loud", 7.0f, -600, 1000},
                           Bad{"infinite", std::numeric_limits<float>::infinity(), 0, 0}}) {
        SCOPED_TRACE(bad.what);
        store->SetFloat(keys::kOptionMusicVolume, bad.volume);
        store->SetInt(keys::kOptionWindowWidth, bad.width);
        store->SetInt(keys::kOptionWindowHeight, bad.height);
        const PlayerOptions options = PlayerOptions::Read(store.get());
        // A volume out of range falls back to the default and is not clamped: 1.5 reads as the
        // default, not as 1.
        EXPECT_EQ(options.musicVolume, PlayerOptions::kDefaultMusicVolume);
        // The size stands or falls as a pair. In the first row the height of 1000 is usable, as
        // the save above showed, but the width of 10 makes both read as 0.
        EXPECT_EQ(options.windowWidth, 0);
        EXPECT_EQ(options.windowHeight, 0);
    }
    // Text stored under a key that should hold a number also reads as the default.
    store->SetString(keys::kOptionEffectsVolume, "loud");
    EXPECT_EQ(PlayerOptions::Read(store.get()).effectsVolume, PlayerOptions::kDefaultEffectsVolume);
    PlayerOptions::SaveWindowSize(*store, 480, 800);
    // The refusal happens when saving, so the 480 by 800 kept just before is still there instead
    // of being replaced or cleared.
    PlayerOptions::SaveWindowSize(*store, 40, 40);
    EXPECT_EQ(PlayerOptions::Read(store.get()).windowWidth, 480) << "a size no screen has is not kept";
}

TEST(PlayerOptions, AVolumeStepLandsOnAWholeStepInsideZeroToOne) {
    struct Step {
        float from;
        int steps;
        float to;
    };
    // The old volume is brought to the nearest tenth before the steps are added: 0.05 counts as
    // 0.1 and one step up gives 0.2, while 0.34 counts as 0.3 and one step down gives 0.2. Results
    // stop at 0 and 1, so 0.9 and five steps give 1. NaN counts as 0, so one step up gives 0.1.
    for (const Step& s :
         {Step{0.7f, 1, 0.8f}, Step{0.7f, -1, 0.6f}, Step{1.0f, 1, 1.0f}, Step{0.0f, -1, 0.0f}, Step{0.05f, 1, 0.2f},
          Step{0.34f, -1, 0.2f}, Step{0.9f, 5, 1.0f}, Step{std::numeric_limits<float>::quiet_NaN(), 1, 0.1f}}) {
        SCOPED_TRACE(std::to_string(s.from) + " by " + std::to_string(s.steps));
        EXPECT_NEAR(PlayerOptions::StepVolume(s.from, s.steps), s.to, 1e-5f);
    }
}

// A reset clears what a player has won and keeps what the player chose.
TEST(PlayerOptions, AResetClearsTheProgressAndKeepsTheOptionsAndEveryOtherKey) {
    const testing_support::ScratchFolder folder("reset");
    auto store = engine::SettingsStore::Open(folder / "settings.sqlite");
    // Progress and options are mixed in one store, with values other than 0 for the progress, so
    // that both clearing and keeping can be seen.
    store->SetInt("UnderWaterKingdomLevel1Gems", 3);
    store->SetInt("BeachCliffsLevel5Gems", 2);
    store->SetInt(keys::kLastStage, 4);
    store->SetFloat(keys::kMaxScore, 812.5f);
    store->SetInt(keys::kHintDiveDone, 1);
    store->SetString(keys::kStageScene, "Stage2Outro");
    store->SetFloat(keys::kOptionMusicVolume, 0.4f);
    store->SetInt(keys::kOptionGhost, 0);

    game::ResetProgress(*store);
    for (const char* key :
         {"UnderWaterKingdomLevel1Gems", "BeachCliffsLevel5Gems", keys::kLastStage, keys::kHintDiveDone})
        EXPECT_EQ(store->GetInt(key, -1), 0) << key;
    EXPECT_EQ(store->GetFloat(keys::kMaxScore, -1.0f), 0.0f);
    EXPECT_FALSE(store->HasKey("SunnyForestLevel2Gems")) << "a key never kept is not made";
    // The stage scene is not among the keys a reset clears, so it keeps its value like the options
    // do.
    EXPECT_EQ(store->GetString(keys::kStageScene), "Stage2Outro");
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kOptionMusicVolume), 0.4f);
    EXPECT_EQ(store->GetInt(keys::kOptionGhost, 1), 0);
    const std::vector<std::string> progress = game::ProgressKeys();
    // Counts the keys for gems that a reset covers. Adding or removing a level's key changes this
    // number.
    EXPECT_EQ(
        std::count_if(progress.begin(), progress.end(), [](const std::string& key) { return key.ends_with("Gems"); }),
        25);
}

// A game with a window opens it at the size the player left it and offers to fill the screen;
// what the window is resized to is kept for the next start.
TEST(PlayerOptions, AWindowOpensAtTheSizeItWasLeftAndItsNewSizeIsKept) {
    const testing_support::ScratchFolder folder("window");
    {
        // The inner scope closes this store before the game opens the same file.
        auto store = engine::SettingsStore::Open(folder / "settings.sqlite");
        PlayerOptions::SaveWindowSize(*store, 540, 900);
    }
    game::Options options;
    options.headless = false;  // a window, on the offscreen video driver the tests run with
    options.storeFile = folder / "settings.sqlite";
    std::string error;
    auto windowed = game::Game::Setup(options, error);
    // Setup returns nothing on failure and puts the reason in error, which is printed here before
    // the pointer is used.
    ASSERT_TRUE(windowed) << error;
    ASSERT_NE(windowed->Renderer(), nullptr);
    EXPECT_EQ(windowed->Renderer()->WindowSize(), glm::ivec2(540, 900));
    const game::GameBuild* build = windowed->Engine().Find<game::GameBuild>();
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->desktopWindow);
    EXPECT_EQ(build->version, game::GameVersion());

    // SDL queues an event for the new size, and the game saves nothing until a frame handles it.
    SDL_SetWindowSize(windowed->Renderer()->Window(), 600, 960);
    windowed->Frame(1.0f / 60.0f);  // the resize event arrives with the frame's input
    // Reads through the game's own store while it is still running, so the size must be kept as
    // soon as it changes and not at exit.
    const PlayerOptions kept = PlayerOptions::Read(&windowed->Store());
    EXPECT_EQ(kept.windowWidth, 600);
    EXPECT_EQ(kept.windowHeight, 960);
}

// --- the options screen ---------------------------------------------------------------------

constexpr const char* kPanel = "Menu/OptionsPanel";
// This path and the next end in a slash, so a child's name can be appended directly. Callers wrap
// them in std::string first, because two C strings cannot be added.
constexpr const char* kCard = "Menu/OptionsPanel/Card/";
constexpr const char* kQuestion = "Menu/OptionsPanel/Confirm/Card/";

// The shared steps of the screen tests, on top of the played game. Objects are looked up by path
// at each call, so the answers reflect the current state. Text needs a path whose object carries a
// TextLabel.
struct OptionsScreenTest : testing_support::PlayedGameTest {
    std::string Text(const std::string& path) { return game.Find(path).GetComponent<engine::TextLabel>()->Text; }
    // Asks about the whole chain of parents, so an object that is itself active but sits in a
    // closed panel counts as hidden.
    bool Shown(const std::string& path) { return game.Find(path).ActiveInHierarchy(); }
    engine::RenderContent& Content() { return *game.Engine().Find<engine::RenderContent>(); }
    void OpenFromHome() {
        Start("Menu");
        player.Tap("Menu/Options");
        ASSERT_TRUE(Shown(kPanel));
    }
    // Writes known values straight into the store, without playing for them. ProgressKept compares
    // against the same numbers, so the two must be changed together.
    void KeepProgress() {
        game.Store().SetInt("UnderWaterKingdomLevel1Gems", 3);
        game.Store().SetInt(keys::kLastStage, 2);
        game.Store().SetFloat(keys::kMaxScore, 300.0f);
        game.Store().SetInt(keys::kHintDiveDone, 1);
    }
    bool ProgressKept() {
        return game.Store().GetInt("UnderWaterKingdomLevel1Gems") == 3 && game.Store().GetInt(keys::kLastStage) == 2 &&
               game.Store().GetFloat(keys::kMaxScore) == 300.0f && game.Store().GetInt(keys::kHintDiveDone) == 1;
    }
};

// Each press is heard at once (the sound service, the flash effects), kept in the store and
// shown; a game started again on the same store begins with them.
TEST_F(OptionsScreenTest, EveryChangeIsAppliedShownAndKeptAndReadAgainAtStart) {
    OpenFromHome();
    EXPECT_EQ(Text(std::string(kCard) + "Version"), "Version " + std::string(game::GameVersion()));
    // The display starts at the default volume of 0.7. One press up must then reach the sound
    // service, the store, the label and the bar alike.
    EXPECT_EQ(Text(std::string(kCard) + "MusicRow/Value"), "70%");
    EXPECT_FLOAT_EQ(game.Audio().MusicVolume(), PlayerOptions::kDefaultMusicVolume);
    EXPECT_FALSE(Shown(std::string(kCard) + "FullScreenRow")) << "no window to fill without a screen";

    player.Tap(std::string(kCard) + "MusicRow/Up");
    EXPECT_FLOAT_EQ(game.Audio().MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(game.Store().GetFloat(keys::kOptionMusicVolume), 0.8f);
    EXPECT_EQ(Text(std::string(kCard) + "MusicRow/Value"), "80%");
    EXPECT_FLOAT_EQ(game.Find(std::string(kCard) + "MusicRow/Bar/Fill").GetComponent<engine::Image>()->FillAmount,
                    0.8f);
    // Three steps of a tenth from full volume give 0.7. Repeated float steps can leave a tiny
    // error, so these checks allow 1e-5.
    for (int i = 0; i < 3; ++i) player.Tap(std::string(kCard) + "EffectsRow/Down");
    EXPECT_NEAR(game.Audio().EffectsVolume(), 0.7f, 1e-5f);
    // The service and its backend each report an effects volume, and a change that stopped at the
    // service would not be heard.
    EXPECT_NEAR(game.Audio().Backend().EffectsVolume(), 0.7f, 1e-5f) << "every effect plays softer";
    EXPECT_NEAR(game.Store().GetFloat(keys::kOptionEffectsVolume), 0.7f, 1e-5f);
    EXPECT_EQ(Text(std::string(kCard) + "EffectsRow/Value"), "70%");

    EXPECT_EQ(Text(std::string(kCard) + "ReducedFlashesRow/Switch/Value"), "Off");
    player.Tap(std::string(kCard) + "ReducedFlashesRow/Switch");
    EXPECT_TRUE(Content().FlashesReduced());
    EXPECT_EQ(game.Store().GetInt(keys::kOptionReducedFlashes), 1);
    EXPECT_EQ(Text(std::string(kCard) + "ReducedFlashesRow/Switch/Value"), "On");
    EXPECT_EQ(Text(std::string(kCard) + "GhostRow/Switch/Value"), "On");
    player.Tap(std::string(kCard) + "GhostRow/Switch");
    // The fallback of 1 means a missing key would fail here: the switch must really have stored 0.
    EXPECT_EQ(game.Store().GetInt(keys::kOptionGhost, 1), 0);
    EXPECT_EQ(Text(std::string(kCard) + "GhostRow/Switch/Value"), "Off");

    player.Tap(std::string(kCard) + "Back");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("Menu/Story"));
}

// One game at a time: the game started again is a test of its own, on a store the screen wrote.
TEST(PlayerOptions, TheKeptOptionsAreAppliedWhenTheGameStarts) {
    const testing_support::ScratchFolder folder("options-start");
    {
        // The first game serves to write the store, and its scope ends before the next game is
        // built on the same file. Saving directly applies nothing to it, so the values can reach
        // the second game just through the store.
        testing_support::HeadlessGame first({.storeFile = folder / "settings.sqlite"});
        PlayerOptions chosen;
        chosen.musicVolume = 0.8f;
        chosen.effectsVolume = 0.3f;
        chosen.reducedFlashes = true;
        chosen.Save(first.Store());
    }
    testing_support::HeadlessGame again({.storeFile = folder / "settings.sqlite"});
    EXPECT_FLOAT_EQ(again.Audio().MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(again.Audio().EffectsVolume(), 0.3f);
    // The backend is checked too, because the kept volume must be passed on at start and not wait
    // for a press on the options screen.
    EXPECT_FLOAT_EQ(again.Audio().Backend().EffectsVolume(), 0.3f);
    EXPECT_TRUE(again.Engine().Find<engine::RenderContent>()->FlashesReduced());
}

// The credits name the version and every library's licence, as THIRD-PARTY.md does.
TEST_F(OptionsScreenTest, TheOptionsButtonGoesAwayWithTheHomeButtonsOnTheCreditsScreen) {
    Start("Menu");
    player.Tap("Menu/Credits");
    // The options button must not stay on top of the credits. It has to return with the home
    // button at the end of the test.
    EXPECT_FALSE(Shown("Menu/Options"));
    EXPECT_EQ(Text("Menu/CreditsText/Version"), "Version " + std::string(game::GameVersion()));
    const std::string credits = Text("Menu/CreditsText/Lines");
    // Looks for each name as a plain piece of the credits text, so the match is case-sensitive but
    // the order and layout of the lines are free.
    for (const char* named :
         {"SDL2", "image", "ttf", "mixer", "zlib", "FreeType License", "Box2D", "glm", "nlohmann/json", "MIT", "SQLite",
          "public domain", "DejaVu", "Bitstream Vera", "CC BY 4.0"})
        EXPECT_NE(credits.find(named), std::string::npos) << named << " is not in the credits";
    player.Tap("Menu/Home");
    EXPECT_TRUE(Shown("Menu/Options"));
}

// On the home screen Esc closes the options screen; only once it is closed does Esc quit.
TEST_F(OptionsScreenTest, EscClosesTheOptionsBeforeItQuitsFromTheHomeScreen) {
    OpenFromHome();
    // Press returns whether the game is still running afterwards: true while Esc has a panel to
    // close, false once it quits.
    EXPECT_TRUE(player.Press(engine::Key::Escape)) << "the game goes on";
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("Menu/Options"));
    EXPECT_FALSE(player.Press(engine::Key::Escape)) << "quits from the home screen as before";
}

// Nothing is cleared until the player has said yes twice; no, or Esc, at either question keeps
// everything and leaves the options screen open.
TEST_F(OptionsScreenTest, AResetAsksTwiceAndOnlyThenClearsTheProgress) {
    // One way of refusing. With 0 yeses the refusal answers the first question, with 1 it answers
    // the second.
    struct Way {
        const char* name;
        int yeses;      // before saying no
        bool byEscape;  // no by Esc rather than the Keep button
    };
    for (const Way& way : {Way{"no at once", 0, false}, Way{"no at the second question", 1, false},
                           Way{"Esc at the second question", 1, true}}) {
        SCOPED_TRACE(way.name);
        // Each round begins again from the home screen with the progress rewritten, so one round's
        // outcome cannot carry over to the next.
        OpenFromHome();
        KeepProgress();
        player.Tap(std::string(kCard) + "Reset");
        for (int i = 0; i < way.yeses; ++i) player.Tap(std::string(kQuestion) + "Yes");
        if (way.byEscape)
            EXPECT_TRUE(player.Press(engine::Key::Escape)) << "Esc closes the question, it does not quit";
        else
            player.Tap(std::string(kQuestion) + "No");
        EXPECT_FALSE(Shown("Menu/OptionsPanel/Confirm"));
        EXPECT_TRUE(Shown(kPanel));
        EXPECT_TRUE(ProgressKept());
    }

    OpenFromHome();
    KeepProgress();
    player.Tap(std::string(kCard) + "Reset");
    EXPECT_EQ(Text(std::string(kQuestion) + "Text"), game::OptionsMenu::kFirstQuestion);
    // The notice must be hidden before the reset, or finding it shown afterwards would prove
    // nothing.
    EXPECT_FALSE(Shown(std::string(kCard) + "ResetDone"));
    player.Tap(std::string(kQuestion) + "Yes");
    EXPECT_EQ(Text(std::string(kQuestion) + "Text"), game::OptionsMenu::kSecondQuestion);
    // After the first yes the same dialog stays open with new text, and the store must be
    // untouched until the second.
    EXPECT_TRUE(ProgressKept()) << "the first yes clears nothing";
    player.Tap(std::string(kQuestion) + "Yes");
    EXPECT_FALSE(Shown("Menu/OptionsPanel/Confirm"));
    EXPECT_TRUE(Shown(std::string(kCard) + "ResetDone"));
    EXPECT_EQ(game.Store().GetInt("UnderWaterKingdomLevel1Gems"), 0);
    EXPECT_EQ(game.Store().GetInt(keys::kLastStage), 0);
    EXPECT_EQ(game.Store().GetFloat(keys::kMaxScore), 0.0f);
    EXPECT_EQ(game.Store().GetInt(keys::kHintDiveDone), 0);

    // The stage select shows the cleared gems once the screen closes.
    player.Tap(std::string(kCard) + "Back");
    // Gives the menu one frame to update after the panel closes, before the gem is looked at.
    game.Frames(1);
    EXPECT_FALSE(Shown(kPanel));
    // ActiveSelf asks about the gem alone. ActiveInHierarchy would also be false whenever a panel
    // around it is hidden, and so would pass without the gem being cleared.
    EXPECT_FALSE(game.Find("Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content/Level1/Gems/Gem1").ActiveSelf());
}

// Over a paused level: the options screen comes over the pause panel, Esc takes it away first,
// and the level is still paused under it.
TEST_F(OptionsScreenTest, ThePausePanelOpensTheOptionsOverThePausedLevel) {
    Start("UnderWaterKingdomLevel1");
    player.Tap("HUD/Menu/PauseButton");
    player.Tap("HUD/Menu/PausePanel/Card/Options");
    ASSERT_TRUE(Shown("HUD/Menu/OptionsPanel"));
    // A scale of 0 stops game time. The tap on the next line must work all the same, so the
    // options screen cannot depend on scaled time.
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    player.Tap("HUD/Menu/OptionsPanel/Card/MusicRow/Down");
    // One step down from the default 0.7 gives 0.6, applied at once although the level is paused.
    EXPECT_FLOAT_EQ(game.Audio().MusicVolume(), 0.6f);
    EXPECT_TRUE(player.Press(engine::Key::Escape));
    EXPECT_FALSE(Shown("HUD/Menu/OptionsPanel"));
    EXPECT_TRUE(Shown("HUD/Menu/PausePanel"));
    EXPECT_EQ(engine::Time::Scale(), 0.0f) << "Esc closed the options, not the pause";
    // The menu's own state is checked besides the time scale, since the two could disagree after
    // Esc.
    EXPECT_TRUE(game.Find("HUD").GetComponent<game::InGameMenu>()->IsPaused());
}

}  // namespace
