/*
 * Checks the screenshot key in three layers: the toast and log on a bare fixture, the folder and
 * file naming on a scratch directory, and finally real pictures from a headless game that draws.
 * The toast tests schedule a key for the coming frame, run whole frames and then read the group's
 * alpha, the label text and the captured log. The folder tests call the naming code directly. The
 * scene tests join both halves: a key press goes through the controller to files on disk, which
 * are listed relative to the run folder and compared as sets, so directory order does not matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "screenshots/ScreenshotController.h"
#include "screenshots/ScreenshotFolder.h"
#include "support/GameSceneText.h"
#include "support/HeadlessGame.h"
#include "support/LevelFixture.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using engine::Entity;
using game::ScreenshotController;
using game::ScreenshotFolder;

// Every file under `root`, relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    // The directory iterator throws on a missing root, so a folder that was not created has to be
    // answered here, as an empty set.
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    // The entries were stored with forward slashes, so expected names such as CutScene/w_0.png
    // compare equal on any platform.
    return files;
}

// --- the toast and the log, without a renderer --------------------------------------------------

constexpr float kFrame = 1.0f / 16.0f;  // exact in binary, so the fades land on whole frames

// Builds the toast hierarchy by hand: the text sits under the background, which sits under the
// toast that carries the fading group. The entities are member initialisers that use the scene of
// the base fixture, so they exist before the constructor body connects the input.
struct ScreenshotToastTest : testing_support::GameFixture {
    engine::Input input;
    engine::ScriptedInputSource script;
    Entity& toast = scene.CreateEntity("Toast");
    Entity& background = scene.CreateEntity("Background", &toast);
    Entity& text = scene.CreateEntity("Text", &background);
    engine::FadingGroup& group = toast.AddComponent<engine::FadingGroup>();
    ScreenshotController* controller = nullptr;
    engine::LogCapture log;

    ScreenshotToastTest() {
        input.SetSource(&script);
        engine.AddSubsystem(input);
        engine.Provide<engine::Input>(&input);
    }
    // The engine belongs to the base fixture and outlives the input declared here. The scenes are
    // therefore closed while the input still exists, and the engine's references to it are
    // withdrawn before the members are destroyed.
    ~ScreenshotToastTest() override {
        engine.Scenes().CloseAll();
        engine.RemoveSubsystem(input);
        engine.Provide<engine::Input>(nullptr);
    }

    // Adds the controller with its settings and then runs one frame, so that its start work has
    // happened before a test presses a key. Call it once, before Press or Shown, because
    // controller is null until then.
    void Build(const std::string& prefix, bool showToast = true) {
        auto& c = toast.AddComponent<ScreenshotController>();
        c.nameOfImageStartsWith = prefix;
        c._showToast = showToast;
        c._canvasGroup = &group;
        c._bgImage = &background.AddComponent<engine::Image>();
        c._toastText = &text.AddComponent<engine::TextLabel>();
        controller = &c;
        Frames(1, kFrame);
    }
    // Presses the key in the next frame and runs that frame.
    void Press(engine::Key key = engine::Key::F) {
        // Input is scripted by absolute frame number; the frame run on the next line is the
        // current count plus one.
        script.Key(engine::Time::FrameCount() + 1, key);
        Frames(1, kFrame);
    }
    // Rounds to whole frames of 1/16 s: 0.5 s is 8 frames, while 0.9 s is 14.4 and runs as 14.
    // Long sequences can thus drift a little from the seconds written in a test.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    std::string Shown() const { return controller->_toastText->Text; }
};

TEST_F(ScreenshotToastTest, ThreePressesNameThreeFilesInTurnAndLogEachOnce) {
    Build("w", /*showToast=*/false);
    for (int i = 0; i < 3; ++i) {
        Press();
        Frames(2, kFrame);
    }
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"File w_0.png saved!", "File w_1.png saved!", "File w_2.png saved!"}));
    EXPECT_EQ(controller->Counter(), 3);
    EXPECT_FALSE(background.ActiveSelf()) << "no toast: the background stays hidden";
    // The count of three lines was reached with F alone, so an added line here could only come
    // from R.
    Press(engine::Key::R);
    EXPECT_EQ(log.Lines().size(), 3u) << "another key takes no picture";
}

// The key is changed after the controller has started, so this also shows that it is read at the
// time of the press. The ignored F uses up no number: the Space press still gets 0.
TEST_F(ScreenshotToastTest, TheDefaultPrefixIsEmptyAndTheKeyCanBeChanged) {
    Build("");
    controller->keyToCapture = engine::Key::Space;
    Press(engine::Key::F);
    Press(engine::Key::Space);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"File _0.png saved!"}));
    EXPECT_EQ(Shown(), "File _0.png saved!");
}

// The frames add up from the press: 8 bring the alpha to about 0.5, 16 to 1, 30 are still within
// the hold, and 41 (about 2.56 s) lie half way through the fade out. The tolerance of 0.07 is a
// little over one frame's change of 0.0625, and 0.13 a little over two.
TEST_F(ScreenshotToastTest, TheToastFadesInStaysAndFadesOutOverAboutASecondEach) {
    Build("w");
    EXPECT_FALSE(background.ActiveSelf()) << "hidden until the first toast";
    Press();
    EXPECT_TRUE(background.ActiveSelf());
    EXPECT_EQ(group.Alpha, 0.0f);
    EXPECT_EQ(Shown(), "File w_0.png saved!");
    Seconds(0.5f);
    EXPECT_NEAR(group.Alpha, 0.5f, 0.07f) << "half way in";
    Seconds(0.5f);
    EXPECT_EQ(group.Alpha, 1.0f);
    Seconds(0.9f);
    EXPECT_EQ(group.Alpha, 1.0f) << "on screen for a second";
    Seconds(0.7f);
    EXPECT_NEAR(group.Alpha, 0.5f, 0.13f) << "half way out";
    Seconds(0.6f);
    EXPECT_EQ(group.Alpha, 0.0f);
    EXPECT_TRUE(background.ActiveSelf()) << "the background stays; the alpha hides the toast";
    Seconds(2.0f);
    EXPECT_EQ(group.Alpha, 0.0f);
}

TEST_F(ScreenshotToastTest, APressDuringTheFadeOutStartsTheToastAgainWithTheNewName) {
    Build("w");
    Press();
    // 40 frames after the press: one second in, one second held and half a second of fading out.
    Seconds(2.5f);  // fading out
    ASSERT_GT(group.Alpha, 0.0f);
    ASSERT_LT(group.Alpha, 1.0f);
    Press();
    EXPECT_EQ(group.Alpha, 0.0f);
    EXPECT_EQ(Shown(), "File w_1.png saved!");
    Seconds(0.5f);
    EXPECT_NEAR(group.Alpha, 0.5f, 0.07f) << "fading in again, not out";
    Seconds(1.5f);
    EXPECT_EQ(group.Alpha, 1.0f) << "a full toast follows: the old routine is gone";
}

// The fades run on scaled time and the key does not. At scale 0 the alpha holds its value for 16
// frames, yet a press still takes a picture and resets the toast to alpha 0, where it waits until
// the scale is 1 again.
TEST_F(ScreenshotToastTest, WhileTheGameIsFrozenTheToastStandsStillButPicturesAreStillTaken) {
    Build("w");
    Press();
    Seconds(0.5f);
    const float alpha = group.Alpha;
    engine::Time::SetScale(0.0f);
    Seconds(1.0f);
    EXPECT_EQ(group.Alpha, alpha);
    Press();
    EXPECT_EQ(log.Lines().back(), "File w_1.png saved!");
    EXPECT_EQ(group.Alpha, 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(group.Alpha, 0.0f);
    engine::Time::SetScale(1.0f);
    Seconds(0.5f);
    EXPECT_GT(group.Alpha, 0.3f);
}

// The key is written in the scene as a lower-case name and turned into an engine key on loading. A
// name that is not known raises SceneLoadError, whose text must hold both the field and the scene
// path so that the faulty entry can be found.
TEST(ScreenshotSettingsTest, ASceneFileNamesTheKeyAndAnUnknownKeyIsRefusedByName) {
    testing_support::GameSceneText scenes;
    const auto scene = [](const char* key) {
        return testing_support::GameSceneText::OneEntity(
            std::string(R"({"type": "ScreenshotController", "keyToCapture": ")") + key + R"(", "_showToast": true})");
    };
    engine::Engine engine;
    const auto* controller =
        scenes.Build(engine, "space.json", scene("space")).FindEntity("Thing")->GetComponent<ScreenshotController>();
    EXPECT_EQ(controller->keyToCapture, engine::Key::Space);
    EXPECT_TRUE(controller->_showToast);

    try {
        scenes.Read("q.json", scene("q"));
        ADD_FAILURE() << "an unknown key was accepted";
    } catch (const engine::SceneLoadError& error) {
        EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("keyToCapture"));
        EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("scenes/q.json"));
    }
}

// --- the folder ---------------------------------------------------------------------------------

struct ScreenshotFolderTest : ::testing::Test {
    testing_support::ScratchFolder scratch{"shots"};
    // Initialised from scratch, so it must stay declared after it.
    const fs::path& root = scratch.Path();
};

// The number in brackets comes from what is already on disk, not from a count in the object: a
// second ScreenshotFolder with the same run name continues at (3). Claim also creates the folder
// it returns, which keeps the next claim from getting the same one.
TEST_F(ScreenshotFolderTest, EveryClaimGetsANewFolderAlsoAcrossRunsWithTheSameName) {
    ScreenshotFolder run(root / "screenshots", "run");
    EXPECT_FALSE(fs::exists(run.RunFolder())) << "nothing is made before the first picture";
    const fs::path first = run.Claim("Endless");
    const fs::path second = run.Claim("Endless");
    ScreenshotFolder sameSecond(root / "screenshots", "run");
    const fs::path third = sameSecond.Claim("Endless");
    EXPECT_EQ(first, root / "screenshots" / "run" / "Endless");
    EXPECT_EQ(second, root / "screenshots" / "run" / "Endless (2)");
    EXPECT_EQ(third, root / "screenshots" / "run" / "Endless (3)");
    for (const auto& folder : {first, second, third}) EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(run.Claim("../../Elsewhere"), root / "screenshots" / "run" / ".._.._Elsewhere");
}

// Slashes, backslashes, the colon and the tab each become one underscore, so C:\w_0.png turns into
// C__w_0.png with two. The names that are only dots get an underscore in front, and an empty name
// becomes a single underscore, since none of these could name a file.
TEST_F(ScreenshotFolderTest, SafeFileNamesKeepPlainNamesAndNeutraliseEveryWayOut) {
    const std::pair<const char*, const char*> cases[] = {{"w_0.png", "w_0.png"},
                                                         {"Level 1 (best)_2.png", "Level 1 (best)_2.png"},
                                                         {"../w_0.png", ".._w_0.png"},
                                                         {"/etc/passwd_0.png", "_etc_passwd_0.png"},
                                                         {"a/b/c_0.png", "a_b_c_0.png"},
                                                         {"..\\..\\w_0.png", ".._.._w_0.png"},
                                                         {"C:\\w_0.png", "C__w_0.png"},
                                                         {"..", "_.."},
                                                         {".", "_."},
                                                         {"", "_"},
                                                         {"tab\there_0.png", "tab_here_0.png"}};
    for (const auto& [name, safe] : cases) EXPECT_EQ(ScreenshotFolder::SafeFileName(name), safe) << name;
}

TEST_F(ScreenshotFolderTest, AFolderThatCannotBeMadeIsReportedAndGivesNothing) {
    // The temporary stream creates the file and closes it at the end of the statement. A plain
    // file then occupies the path, so no directory can be made there.
    std::ofstream(root / "screenshots") << "a file where the folder should be";
    engine::LogCapture log;
    ScreenshotFolder run(root / "screenshots", "run");
    EXPECT_TRUE(run.Claim("Endless").empty());
    EXPECT_TRUE(log.Contains("Screenshots cannot be saved"));
}

// --- real pictures of the real scenes ----------------------------------------------------------

struct ScreenshotSceneTest : ScreenshotFolderTest {
    engine::LogCapture log;
    engine::ScriptedInputSource script;
    std::unique_ptr<testing_support::HeadlessGame> game;

    // Store and pictures both go below the scratch root, so a test can search that one tree for
    // stray files. Drawing is switched on because these tests read back real image files.
    void SetUp() override {
        testing_support::HeadlessGameOptions options;
        options.storeFile = root / "prefs" / "settings.sqlite";
        options.screenshots = root / "prefs" / "screenshots";
        options.draw = true;
        game = std::make_unique<testing_support::HeadlessGame>(options);
        game->Input().SetSource(&script);
    }
    void TearDown() override { game.reset(); }

    // Uses EXPECT because a fatal ASSERT returns without a value and cannot stand in a function
    // that returns a reference. The single frame lets the scene's components start before the
    // controller is used.
    ScreenshotController& OpenWithToast(const char* scene) {
        EXPECT_TRUE(game->Open(scene)) << scene;
        game->Frames(1);
        return *game->Find("ScreenshotToast").GetComponent<ScreenshotController>();
    }
    void PressF() {
        script.Key(engine::Time::FrameCount() + 1, engine::Key::F);
        game->Frames(3);  // the press, the frame drawn and written, and one more
    }
    std::set<std::string> Saved() { return FilesUnder(game->Screenshots().RunFolder()); }
};

TEST_F(ScreenshotSceneTest, ThreePressesSaveThreePicturesOfTheScreen) {
    auto& controller = OpenWithToast("CutScene");
    controller.nameOfImageStartsWith = "w";
    // Drops what opening the scene has logged, so the exact comparison below sees only the lines
    // of the presses.
    log.Clear();
    for (int i = 0; i < 3; ++i) PressF();
    EXPECT_EQ(Saved(), (std::set<std::string>{"CutScene/w_0.png", "CutScene/w_1.png", "CutScene/w_2.png"}));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"File w_0.png saved!", "File w_1.png saved!", "File w_2.png saved!"}));
    // The loaded surface belongs to the caller and is freed at the end. The null check ends the
    // test before its size is read.
    SDL_Surface* picture = IMG_Load((controller.Folder() / "w_2.png").c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 720);
    EXPECT_EQ(picture->h, 1200);
    SDL_FreeSurface(picture);
}

TEST(ScreenshotEverySceneTest, EverySceneOfTheBuildListHasTheScreenshotKeyWithItsToast) {
    engine::LogCapture quiet;
    testing_support::HeadlessGame game;
    for (const auto& entry : game.Game().BuildList()) {
        ASSERT_TRUE(game.Open(entry.name)) << entry.name;
        game.Frames(1);
        std::vector<ScreenshotController*> found;
        // The search gives at most one controller for each root entity, so the size checked below
        // is the number of roots that hold one.
        for (Entity* root : game.Engine().Scenes().ActiveScene()->RootEntities())
            if (auto* controller = root->GetComponentInChildren<ScreenshotController>()) found.push_back(controller);
        ASSERT_EQ(found.size(), 1u) << entry.name << " needs one screenshot key ({\"template\": \"ScreenshotToast\"})";
        EXPECT_EQ(found[0]->keyToCapture, engine::Key::F) << entry.name;
        EXPECT_TRUE(found[0]->_showToast) << entry.name;
        // Stops here when the image is not wired up, because the next check goes through it.
        ASSERT_TRUE(found[0]->_bgImage) << entry.name;
        EXPECT_FALSE(found[0]->_bgImage->GetEntity().ActiveSelf()) << entry.name << ": the toast waits for a press";
    }
}

// CutScene is opened twice on purpose. Each visit has a new controller that counts from 0 again,
// so both pictures are called _0.png, and only the separate folder CutScene (2) keeps the second
// from replacing the first.
TEST_F(ScreenshotSceneTest, EveryScenesToastShowsAndANewVisitLosesNoEarlierPicture) {
    for (const char* scene : {"UnderWaterKingdomLevel1", "Endless", "CutScene", "CutScene"}) {
        OpenWithToast(scene);
        PressF();
        EXPECT_TRUE(game->Find("ScreenshotToast/Background").ActiveSelf()) << scene << " shows its toast";
    }
    EXPECT_EQ(Saved(), (std::set<std::string>{"UnderWaterKingdomLevel1/_0.png", "Endless/_0.png", "CutScene/_0.png",
                                              "CutScene (2)/_0.png"}));
}

// The counter runs on while the prefix changes, hence the suffixes 0 to 4. The whole name is
// cleaned after number and extension are added: the prefix of two dots gives .._3.png, which is no
// longer a bare parent reference and gets no extra underscore.
TEST_F(ScreenshotSceneTest, APrefixWithAPathInItStillWritesInsideTheScreenshotFolder) {
    const char* prefixes[] = {"../../escaped", "/tmp/tiderun-escaped", "sub/dir", "..", "..\\..\\win"};
    auto& controller = OpenWithToast("Endless");
    log.Clear();
    for (const char* prefix : prefixes) {
        controller.nameOfImageStartsWith = prefix;
        PressF();
    }
    EXPECT_EQ(FilesUnder(controller.Folder()),
              (std::set<std::string>{".._.._escaped_0.png", "_tmp_tiderun-escaped_1.png", "sub_dir_2.png", ".._3.png",
                                     ".._.._win_4.png"}));
    // Collects files in the scratch tree that are neither pictures of this visit nor the settings
    // store. The slash at the end of shots keeps a sibling such as Endless (2) from matching, and
    // the store is matched by prefix because SQLite can keep side files next to it.
    std::set<std::string> elsewhere;
    const std::string shots = fs::relative(controller.Folder(), root).generic_string() + "/";
    for (const std::string& file : FilesUnder(root))
        if (file.rfind(shots, 0) != 0 && file.rfind("prefs/settings.sqlite", 0) != 0) elsewhere.insert(file);
    // The message is evaluated only when the check fails, so an empty set is not dereferenced.
    EXPECT_TRUE(elsewhere.empty()) << *elsewhere.begin();
    EXPECT_FALSE(fs::exists("/tmp/tiderun-escaped_1.png"));
    EXPECT_EQ(log.Count("File .._.._escaped_0.png saved!"), 1);
}

}  // namespace
