/*
 * Checks the game's command line at two levels: some tests call the parser directly, the others
 * start the built binary through a shell and judge its exit code, its output and the files it
 * leaves. RunGame does the starting and by default returns both streams as one text; tests that
 * must tell them apart send the error stream to a temporary file and read it back with ReadFile.
 * Refused starts are expected to end with 2, and a run whose screenshot cannot be saved with 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/CommandLine.h"
#include "game/Version.h"

namespace {

// The exit code is -1 when the pipe could not be opened or the command did not end by a normal
// exit, so such a run cannot pass for a success.
struct ProcessResult {
    int exitCode;
    std::string output;
};

// Runs the game with `args`; its standard error goes to `redirect` (the output by default);
// `environment` ("NAME=value ...") is set for it alone.
ProcessResult RunGame(const std::string& args, const std::string& redirect = "2>&1",
                      const std::string& environment = "") {
    // The shell reads this line: assignments in front of the binary hold for that one process, and
    // quotes in args work as in a terminal, so '' passes an empty argument.
    const std::string command = environment + " " + std::string(TIDERUN_GAME_BINARY) + " " + args + " " + redirect;
    ProcessResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than 511 characters arrives in pieces over several reads and is joined again
    // in output.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // The output is read to its end first, so the game cannot block on a full pipe while pclose
    // waits for it.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, ParsesEveryOptionAndRejectsBadOnesWithAReason) {
    std::string error;
    auto line = game::ParseCommandLine({"--headless", "--frames", "30", "--seed", "7", "--scene", "Endless",
                                        "--screenshot", "shot.png", "--prefs", "p.sqlite"},
                                       error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->frames, 30);
    EXPECT_EQ(line->seed, 7u);
    EXPECT_EQ(line->scene, "Endless");
    EXPECT_EQ(line->screenshot, "shot.png");
    EXPECT_EQ(line->prefs, "p.sqlite");
    // From here on come options the line above did not give: they must keep their defaults.
    EXPECT_EQ(line->renderer, engine::RendererChoice::Auto);
    EXPECT_FALSE(line->noDraw);
    EXPECT_FALSE(line->record);
    line = game::ParseCommandLine({"--input", "taps.json", "--record", "run.json"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->input, "taps.json");
    EXPECT_EQ(line->record, "run.json");
    line = game::ParseCommandLine({"--headless", "--no-draw", "--renderer", "software"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->noDraw);
    EXPECT_EQ(line->renderer, engine::RendererChoice::Software);

    // The reason is looked for as a part of the message, so the parser may say more around it.
    struct Bad {
        std::vector<std::string> args;
        const char* reason;
    };
    // Besides unknown names and bad values, the table holds options that are fine alone but clash
    // together, such as a screenshot with drawing switched off, or a recording onto the very file
    // being played.
    for (const Bad& bad : {Bad{{"--fast"}, "unknown option \"--fast\""}, Bad{{"--frames"}, "--frames needs a value"},
                           Bad{{"--frames", "-3"}, "--frames takes a whole number >= 0"},
                           Bad{{"--frames", "ten"}, "--frames takes a whole number >= 0"},
                           Bad{{"--seed", "1x"}, "--seed takes a whole number"},
                           Bad{{"--renderer", "vulkan"}, "--renderer takes auto, gpu or software"},
                           Bad{{"--no-draw"}, "--no-draw needs --headless"},
                           Bad{{"--headless", "--no-draw", "--screenshot", "s.png"}, "--screenshot needs drawing"},
                           Bad{{"--prefs", ""}, "--prefs needs a file to keep saved progress in, not an empty path"},
                           Bad{{"--record"}, "--record needs a value"},
                           Bad{{"--input", "run.json", "--record", "run.json"}, "--record would write over the script"}}) {
        // Without this, the message of the case before could stand in for one that was never
        // written.
        error.clear();
        EXPECT_FALSE(game::ParseCommandLine(bad.args, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    }
}

// The game refuses a store it cannot use as a file before it starts, saying which option or
// variable named it, with the exit code of every other refused command line.
TEST(CommandLine, APrefsFolderOrAnEmptyPrefsVariableIsRefusedWithExitCodeTwo) {
    // TempDir() is joined without a separator here and below, so it has to end in one.
    const std::string folder = ::testing::TempDir() + "tiderun-cli-prefs-folder";
    std::filesystem::create_directories(folder);
    // A store can be named by the option or by the variable; a case fills in one of them and
    // leaves the other empty.
    struct Case {
        std::string args;
        std::string environment;
        std::string line;
    };
    // A variable set to nothing is told apart from one that is not set. The last case fails in the
    // parser itself, with the reason the parser test lists, and its line carries no "error:".
    const Case cases[] = {
        {"--prefs " + folder, "", "tiderun: error: --prefs names a folder, not a file: " + folder},
        {"", "TIDERUN_PREFS=" + folder, "tiderun: error: TIDERUN_PREFS names a folder, not a file: " + folder},
        {"", "TIDERUN_PREFS=", "tiderun: error: TIDERUN_PREFS is set but empty: name a file to keep saved progress in"},
        {"--prefs ''", "", "tiderun: --prefs needs a file to keep saved progress in, not an empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.args);
        const ProcessResult run = RunGame("--headless --no-draw --frames 2 " + c.args, "2>&1", c.environment);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("SETTINGS FILE"), std::string::npos) << "refused before any store opens";
    }
    // A refused folder must also be left untouched, with no store file created inside it.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

TEST(CommandLine, HeadlessRunExitsZeroAndAnUnknownFlagPrintsUsage) {
    const ProcessResult ok =
        RunGame("--headless --frames 5 --prefs " + ::testing::TempDir() + "tiderun-cli-prefs.sqlite");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    const ProcessResult bad = RunGame("--bogus");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("unknown option \"--bogus\""), std::string::npos);
    EXPECT_NE(bad.output.find("usage: tiderun"), std::string::npos);
}

// The version is the one CMake's project() gives, printed on its own without starting the game
// (no window, no store), and listed in the usage text.
TEST(CommandLine, VersionPrintsTheProjectVersionAndStops) {
    EXPECT_EQ(game::GameVersion(), TIDERUN_PROJECT_VERSION);
    const std::string prefs = ::testing::TempDir() + "tiderun-cli-version.sqlite";
    // A file left by an earlier run would look like a store opened by this one.
    std::remove(prefs.c_str());
    // SDL has no video driver of this name, so opening a window would fail; exit code 0 shows that
    // none was tried.
    const ProcessResult run = RunGame("--version --prefs " + prefs, "2>&1", "SDL_VIDEODRIVER=nonexistent");
    EXPECT_EQ(run.exitCode, 0);
    // Both streams are in the output, so the exact match also rules out warnings.
    EXPECT_EQ(run.output, std::string("tiderun ") + TIDERUN_PROJECT_VERSION + "\n");
    EXPECT_FALSE(std::ifstream(prefs).good()) << "--version opened the settings store";
    EXPECT_NE(game::Usage().find("--version"), std::string::npos);
}

// Returns the bytes of a file unchanged, zero bytes included, so it serves for pictures as well as
// text. A file that cannot be opened gives an empty string, the same as an empty file; a caller
// that compares two files must check separately that there was something to compare.
std::string ReadFile(const std::string& file) {
    std::string text;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        std::array<char, 512> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) text.append(buffer.data(), n);
        std::fclose(in);
    }
    return text;
}

// The game's own lines stay plain on standard output; the engine's diagnostics go to standard
// error with the program's name and their level, so a real fault does not drown in game lines.
TEST(CommandLine, GameLinesGoToTheOutputAndDiagnosticsToTheErrorStreamWithTheirLevel) {
    // The shell empties this file whenever a run is redirected to it, so the second run's errors
    // do not follow on from the first's.
    const std::string errors = ::testing::TempDir() + "tiderun-cli-errors.txt";
    const ProcessResult level = RunGame("--headless --frames 5 --scene UnderWaterKingdomLevel1 --prefs " +
                                            ::testing::TempDir() + "tiderun-cli-log.sqlite",
                                        "2>" + errors);
    EXPECT_EQ(level.exitCode, 0);
    EXPECT_NE(level.output.find("MAX GEMS:0\n"), std::string::npos) << level.output;
    EXPECT_EQ(ReadFile(errors), "") << "a clean start warns of nothing";

    // Its own data folder, so that no store of the machine's player is looked at.
    const ProcessResult lost = RunGame("--headless --frames 1 --content /nonexistent/tiderun", "2>" + errors,
                                       "XDG_DATA_HOME=" + ::testing::TempDir() + "tiderun-cli-data");
    EXPECT_EQ(lost.exitCode, 2);
    EXPECT_EQ(lost.output, "");
    EXPECT_EQ(ReadFile(errors), "tiderun: error: no content folder at /nonexistent/tiderun\n");
    std::remove(errors.c_str());
}

// A content folder of its own: a build list whose first scene is broken, and no sounds.
struct BrokenFirstScene {
    std::string root = ::testing::TempDir() + "tiderun-cli-broken-content";
    BrokenFirstScene() {
        // Leftovers of a broken-off run go first. The folders must exist before Write is called,
        // since fopen creates files but no folders.
        std::system(("rm -rf " + root + " && mkdir -p " + root + "/scenes " + root + "/sounds").c_str());
        Write("scenes/build_list.json",
              R"({"format": 1, "scenes": [{"index": 0, "name": "Reef", "file": "scenes/reef.json"}]})");
        // 1e39 is valid JSON and fits a double, but the largest float is about 3.4e38, so the
        // scene parses as text and fails on the position's value.
        Write("scenes/reef.json", R"({"format": 1, "entities": [{"name": "Rock", "position": [1e39, 0, 0]}]})");
    }
    ~BrokenFirstScene() { std::system(("rm -rf " + root).c_str()); }
    void Write(const std::string& file, const std::string& text) const {
        if (FILE* out = std::fopen((root + "/" + file).c_str(), "wb")) {
            std::fputs(text.c_str(), out);
            std::fclose(out);
        }
    }
};

TEST(CommandLine, AFirstSceneThatCannotOpenStopsTheRunWithTheReason) {
    const BrokenFirstScene content;
    const std::string errors = ::testing::TempDir() + "tiderun-cli-scene-errors.txt";
    const ProcessResult run = RunGame("--headless --frames 30 --content " + content.root + " --prefs " +
                                          ::testing::TempDir() + "tiderun-cli-scene.sqlite",
                                      "2>" + errors);
    EXPECT_EQ(run.exitCode, 2);
    // The whole error stream is compared: first the cause, down to the entity and its field, then
    // the consequence for the run. The path in the message starts at the content folder's own
    // name, not at the root, so it does not depend on the temporary folder.
    EXPECT_EQ(ReadFile(errors),
              "tiderun: error: Scene \"Reef\" could not be loaded: tiderun-cli-broken-content/scenes/reef.json: entity "
              "\"Rock\", field \"position\": 1e+39 is too large for a float\n"
              "tiderun: error: the scene \"Reef\" could not be opened (the error above says why)\n");
    std::remove(errors.c_str());
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string errors = ::testing::TempDir() + "tiderun-cli-shot-errors.txt";
    const ProcessResult run = RunGame("--headless --frames 2 --prefs " + ::testing::TempDir() +
                                          "tiderun-cli-shot.sqlite --screenshot /nonexistent/folder/shot.png",
                                      "2>" + errors);
    // Not 2, as for a refused start.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(ReadFile(errors).find("tiderun: error: the screenshot could not be saved: "), std::string::npos)
        << ReadFile(errors);
    std::remove(errors.c_str());
}

// With a window but no sound device the game plays on in silence, saying so once.
TEST(CommandLine, NoSoundDeviceLeavesTheWindowedGameRunningSilently) {
    const std::string errors = ::testing::TempDir() + "tiderun-cli-audio-errors.txt";
    // There is no --headless here, since the sound device matters to a run with a window; the
    // offscreen driver lets that window open on a machine without a display.
    const ProcessResult run =
        RunGame("--frames 5 --prefs " + ::testing::TempDir() + "tiderun-cli-audio.sqlite", "2>" + errors,
                // Software drawing: GPU libraries keep memory past exit that the sanitizer build reports.
                "SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 "
                "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(run.exitCode, 0) << ReadFile(errors);
    const std::string said = ReadFile(errors);
    // rfind with position 0 can match at the very start alone, so this asks whether the text
    // begins with the warning.
    EXPECT_EQ(said.rfind("tiderun: warning: No sound device could be opened (SDL audio did not start (", 0), 0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(CommandLine, ASceneTheBuildListLacksIsRefusedByName) {
    // No --prefs is given, so the data folder is set to a temporary one to keep the run away from
    // a real player's store.
    const ProcessResult run = RunGame("--headless --frames 1 --scene Atlantis", "2>&1",
                                      "XDG_DATA_HOME=" + ::testing::TempDir() + "tiderun-cli-data");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no scene called \"Atlantis\" in the build list"), std::string::npos) << run.output;
}

TEST(CommandLine, AScreenshotOfTheLastFrameIsAPortraitPng) {
    const std::string file = ::testing::TempDir() + "tiderun-shot.png";
    // Removed first, so that the picture read below can only come from this run.
    std::remove(file.c_str());
    const ProcessResult run = RunGame("--headless --frames 3 --prefs " + ::testing::TempDir() +
                                      "tiderun-shot-prefs.sqlite --screenshot " + file);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    FILE* png = std::fopen(file.c_str(), "rb");
    ASSERT_NE(png, nullptr);
    // A PNG opens with an 8 byte signature, then the header chunk's length and type at 4 bytes
    // each; width and height follow at offsets 16 and 20, which makes 24 bytes.
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, png), sizeof header);
    std::fclose(png);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    // The sizes are stored with the highest byte first: 720 comes as 0, 0, 2, 208, and 2 * 256 +
    // 208 = 720.
    const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, 720u);
    EXPECT_EQ(height, 1200u);
}

// The log of a run, less the lines that name its own store file.
std::string LogWithout(const std::string& log, const std::string& storeFile) {
    std::string kept;
    std::size_t start = 0;
    while (start < log.size()) {
        // Without a last line break find returns npos, which min turns into the log's length: for
        // "a\nb" the lines end at 1 and 3, and the start then moves to 4 and stops the loop.
        const std::size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        if (line.find(storeFile) == std::string::npos) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

// A run in the first land level with the runner jumping at a tap: recorded, then played back
// from the recording, it says the same and ends on the same picture; without the taps it ends
// elsewhere, so the picture shows the taps were played.
TEST(CommandLine, ARecordedRunPlaysBackToTheSameLogAndLastFrame) {
    const std::string dir = ::testing::TempDir() + "tiderun-cli-record/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The block closes the stream, and so writes the file out, before the first run reads it.
        std::ofstream taps(dir + "taps.json");
        taps << R"({"format": 1, "events": [)";
        // Nine taps, at frames 20, 50 and so on to 260, each held for 9 frames; the last finger
        // lifts at 269, well inside the 300 frames played. The comma goes in front of every tap
        // but the first, as JSON allows none at the end.
        for (int frame = 20; frame <= 260; frame += 30)
            taps << (frame == 20 ? "" : ",") << R"({"frame": )" << frame
                 << R"(, "type": "finger_down", "finger": 1, "x": 225, "y": 420},{"frame": )" << frame + 9
                 << R"(, "type": "finger_up", "finger": 1, "x": 225, "y": 420})";
        taps << "]}";
    }
    // Scene, seed and frame count are the same for all three runs, which leaves the input as the
    // one intended difference.
    const std::string common = "--headless --verbose --frames 300 --seed 11 --scene SunnyForestLevel1";
    // The name gives a run its own store and picture, so no run starts from progress another has
    // saved.
    struct Run {
        std::string name;
        std::string input;  // extra options
        ProcessResult result{};
    };
    // The order matters: the first run writes the run.json that the second one plays.
    std::array<Run, 3> runs{Run{"recorded", "--input " + dir + "taps.json --record " + dir + "run.json"},
                            Run{"replayed", "--input " + dir + "run.json"}, Run{"untouched", ""}};
    for (Run& run : runs) {
        // Asserted inside the loop, because a failed recording would leave the replay nothing to
        // play.
        run.result = RunGame(common + " " + run.input + " --prefs " + dir + run.name + ".sqlite --screenshot " + dir +
                             run.name + ".png");
        ASSERT_EQ(run.result.exitCode, 0) << run.name << ":\n" << run.result.output;
    }
    EXPECT_EQ(LogWithout(runs[1].result.output, dir + "replayed.sqlite"),
              LogWithout(runs[0].result.output, dir + "recorded.sqlite"));
    EXPECT_EQ(ReadFile(dir + "replayed.png"), ReadFile(dir + "recorded.png"));
    // Two missing pictures would also compare as equal above.
    EXPECT_FALSE(ReadFile(dir + "recorded.png").empty());
    EXPECT_NE(ReadFile(dir + "untouched.png"), ReadFile(dir + "recorded.png"));
}

}  // namespace
