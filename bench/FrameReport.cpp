/*
 * Prints a table with one row per scene of the build list, then the time a cold start takes. Each
 * figure comes from a newly set up game, warmed up and then timed in rounds whose median is kept,
 * so one disturbed round hardly shifts it. Drawn frames are charged in process CPU time, while
 * undrawn play and cold starts go by the wall clock. Cold starts run the game binary as a child
 * process and watch its stderr, since only a new process pays the full startup cost.
 */
#include "bench/FrameReport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "tests/support/ScratchFolder.h"

namespace bench {
namespace {

// Every frame advances the game by this fixed step however long it really took, so a round covers
// the same stretch of play on a fast or a slow machine.
constexpr float kFrame = 1.0f / 60.0f;

// The drawn frames are those of the first seconds of play: with no input a level's character is
// caught 5 to 7 s in and the frames after it are a panel's over a stopped world, not play. Half a
// second of warm-up (the pictures rasterised) and five rounds of 0.8 s end at 4.5 s.
struct Settings {
    // The quick run fills these four by position, so their order matters. The rounds and frames
    // per round are also divisors and must stay above zero.
    int rounds = 5;
    int warmUpFrames = 30;
    int framesPerRound = 48;
    // 1200 frames at 1/60 s make 20 s of game time a round.
    int simulatedFramesPerRound = 1200;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A steady clock does not jump when the system time is changed; only the difference of two
// readings means anything.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle
// pair: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

struct SceneFigures {
    std::optional<double> softwareMs;
    std::optional<double> gpuMs;
    std::string gpuName;
    double quads = 0.0;
    double realTimes = 0.0;
};

// Returns null when setup or loading fails, and callers turn that into a missing or zero figure,
// so one bad scene does not end the report.
std::unique_ptr<game::Game> OpenGame(const game::Options& options, const std::string& scene) {
    std::string error;
    auto game = game::Game::Setup(options, error);
    if (!game) {
        std::fprintf(stderr, "  %s: %s\n", scene.c_str(), error.c_str());
        return nullptr;
    }
    if (!game->Engine().Scenes().LoadScene(scene)) return nullptr;
    // Applied here so that the scene change is not left for the first warm-up frame.
    game->Engine().Scenes().ApplyPendingChanges();
    return game;
}

// Process CPU per drawn frame (the GPU renderer's driver threads count too), median of rounds.
std::optional<double> DrawnFrameMs(const game::Options& options, const std::string& scene, const Settings& settings,
                                   double& quads, std::string& backEnd) {
    // On failure `quads` and `backEnd` keep the values the caller gave them.
    auto game = OpenGame(options, scene);
    if (!game || !game->Renderer()) return std::nullopt;
    backEnd = game->Renderer()->BackEndChoice();
    for (int i = 0; i < settings.warmUpFrames; ++i) game->Frame(kFrame);
    std::vector<double> rounds;
    double quadCount = 0.0;
    for (int round = 0; round < settings.rounds; ++round) {
        const double start = ProcessCpuSeconds();
        for (int i = 0; i < settings.framesPerRound; ++i) {
            game->Frame(kFrame);
            quadCount += static_cast<double>(game->Renderer()->LastWorldBatch().Draws().size());
        }
        rounds.push_back((ProcessCpuSeconds() - start) * 1000.0 / settings.framesPerRound);
    }
    // Averaged over all measured frames, by default 5 × 48 = 240; warm-up frames are not counted.
    quads = quadCount / (settings.rounds * settings.framesPerRound);
    return Median(rounds);
}

// Game seconds played per real second without drawing, median of rounds.
double RealTimes(const game::Options& options, const std::string& scene, const Settings& settings) {
    auto game = OpenGame(options, scene);
    if (!game) return 0.0;
    for (int i = 0; i < settings.warmUpFrames; ++i) game->Frame(kFrame);
    std::vector<double> rounds;
    for (int round = 0; round < settings.rounds; ++round) {
        const double start = WallSeconds();
        for (int i = 0; i < settings.simulatedFramesPerRound; ++i) game->Frame(kFrame);
        // If the 20 s of play in a round take 0.1 s of real time, the round scores 200.
        rounds.push_back(settings.simulatedFramesPerRound * kFrame / (WallSeconds() - start));
    }
    return Median(rounds);
}

// Wall seconds from starting the game binary to its first frame shown (the game logs it at
// debug level; the first frame is the first scene, which the game opens before drawing).
std::optional<double> ColdStartSeconds(std::vector<std::string> args, const std::filesystem::path& cache) {
    // `args` is a copy, so the flag does not pile up in the caller's list from one start to the
    // next.
    args.push_back("--verbose");
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    std::fflush(nullptr);  // else the child's copy of unwritten output is written again
    const double start = WallSeconds();
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // Set after the fork, so only the child sees this cache folder and the report's own
        // environment stays as it was.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        std::vector<char*> argv;
        // `argv` points into this string and those of `args`, which must stay alive and unresized
        // until execv; the null entry ends the list.
        std::string binary = TIDERUN_GAME_BINARY;
        argv.push_back(binary.data());
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The child's stdout is dropped to keep it out of the printed table; its stderr goes to
        // the pipe, where the parent looks for the log line.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. `_exit` skips the exit handlers inherited from the parent,
        // and 127 makes the parent discard the start.
        _exit(127);
    }
    // The parent must give up its write end, or read would never report end of file and the loop
    // below would hang.
    close(pipeEnds[1]);
    std::optional<double> shown;
    std::string seen;
    char buffer[4096];
    // Reading goes on after the line is found, so the child cannot block on a full pipe before it
    // exits. The text is accumulated because the line may be split between two reads.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<std::size_t>(got));
        if (!shown && seen.find("first frame shown") != std::string::npos) shown = WallSeconds() - start;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed or exited with an error yields no figure, even if it had shown a
    // frame.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return shown;
}

std::string Ms(const std::optional<double>& ms) {
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *ms);
    return text;
}

}  // namespace

// Returns 1 when the game cannot be set up or no scene gave a software figure, else 0. Arguments
// other than `--quick` are ignored.
int RunFrameReport(const std::vector<std::string>& args) {
    Settings settings;
    const bool quick = std::find(args.begin(), args.end(), "--quick") != args.end();
    if (quick) settings = Settings{1, 10, 20, 60};
    engine::SetLogSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    // The run's settings stores and raster caches.
    const testing_support::ScratchFolder scratch("frame-report");

    game::Options base;
    base.storeFile = scratch / "settings.sqlite";
    base.seed = 5;
    std::vector<std::string> scenes;
    {
        // This game only supplies the scene names; the block ends its life before anything is
        // measured.
        game::Options list = base;
        list.headless = true;
        list.draw = false;
        std::string error;
        auto game = game::Game::Setup(list, error);
        if (!game) {
            std::fprintf(stderr, "the game could not be set up: %s\n", error.c_str());
            return 1;
        }
        for (const auto& entry : game->BuildList()) scenes.push_back(entry.name);
    }
    // The GPU renderer needs a display with OpenGL; without one it is left out.
    const bool display = std::getenv("DISPLAY") != nullptr;

    std::printf("Frame CPU in ms of process CPU per frame at a %d x %d window, median of %d rounds of %d frames\n",
                base.windowWidth, base.windowHeight, settings.rounds, settings.framesPerRound);
    std::printf("%-28s %10s %10s %8s %12s\n", "scene", "software", "gpu", "quads", "no-draw x");
    std::string gpuName;
    std::string busiest;
    // Starts below any real time, so the first scene measured always takes the lead; on a tie the
    // earlier scene keeps it.
    double most = -1.0;
    for (const std::string& scene : scenes) {
        SceneFigures figures;
        std::string backEnd;
        game::Options software = base;
        software.headless = true;
        software.renderer = engine::RendererChoice::Software;
        figures.softwareMs = DrawnFrameMs(software, scene, settings, figures.quads, backEnd);
        if (display) {
            game::Options gpu = base;
            gpu.headless = false;
            gpu.renderer = engine::RendererChoice::Gpu;
            // A separate count, so the quads column keeps the software renderer's number.
            double gpuQuads = 0.0;
            figures.gpuMs = DrawnFrameMs(gpu, scene, settings, gpuQuads, gpuName);
        }
        game::Options simulated = base;
        simulated.headless = true;
        simulated.draw = false;
        figures.realTimes = RealTimes(simulated, scene, settings);
        std::printf("%-28s %10s %10s %8.1f %11.0fx\n", scene.c_str(), Ms(figures.softwareMs).c_str(),
                    Ms(figures.gpuMs).c_str(), figures.quads, figures.realTimes);
        // Shows each row as soon as its scene is done, even when stdout is a buffered file or
        // pipe.
        std::fflush(stdout);
        if (figures.softwareMs && *figures.softwareMs > most) {
            most = *figures.softwareMs;
            busiest = scene;
        }
    }
    std::printf("busiest scene (most frame CPU on the software renderer): %s\n", busiest.c_str());
    std::printf("gpu: %s\n", display ? gpuName.c_str() : "not measured: no display (set DISPLAY, e.g. under Xvfb)");

    // The first scene of the build list, as the game starts: windowed where there is a display.
    std::vector<std::string> start = {"--frames", "1", "--prefs", (scratch / "cold.sqlite").string()};
    if (!display) start.insert(start.begin(), "--headless");
    std::vector<double> empty;
    std::vector<double> filled;
    for (int round = 0; round < settings.rounds; ++round) {
        // A new folder each round makes the first start find an empty cache; the second reuses
        // what the first left there.
        const auto cache = scratch / ("cache-" + std::to_string(round));
        // Failed starts are left out of the median, and if none succeeds a dash is printed.
        if (auto first = ColdStartSeconds(start, cache)) empty.push_back(*first * 1000.0);
        if (auto again = ColdStartSeconds(start, cache)) filled.push_back(*again * 1000.0);
    }
    std::printf(
        "cold start to the first frame shown (%s, first scene of the build list): %s ms with an empty raster cache, "
        "%s ms with it filled\n",
        display ? "windowed" : "headless", Ms(empty.empty() ? std::nullopt : std::optional(Median(empty))).c_str(),
        Ms(filled.empty() ? std::nullopt : std::optional(Median(filled))).c_str());
    engine::SetLogSink({});
    return busiest.empty() ? 1 : 0;
}

}  // namespace bench
