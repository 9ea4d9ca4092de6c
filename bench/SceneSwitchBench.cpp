#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/BuildList.h"
#include "game/GamePaths.h"
#include "tests/support/HeadlessGame.h"

// How long a player waits: from launch to the main menu on screen, and from asking for a scene
// to its first frame on screen. Every run starts with cold caches (a new game, so nothing of the
// next scene has been read or drawn before), and the time ends when the frame that shows the
// new scene has been drawn. Drawing is on SDL's offscreen driver with the software renderer.

namespace {

using testing_support::HeadlessGame;
using Clock = std::chrono::steady_clock;

std::filesystem::path StoreFile() {
    return std::filesystem::temp_directory_path() / ("tiderun-bench-scenes-" + std::to_string(::getpid())) /
           "settings.sqlite";
}

testing_support::HeadlessGameOptions DrawingGame() {
    testing_support::HeadlessGameOptions options;
    options.storeFile = StoreFile();
    options.draw = true;
    return options;
}

// The game's services set up, the first scene of the build list read and built, and its first
// frame drawn.
void BM_LaunchToMainMenu(benchmark::State& state) {
    engine::ScriptedInputSource idle;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto game = std::make_unique<HeadlessGame>(DrawingGame());
        game->Input().SetSource(&idle);
        game->Engine().Scenes().LoadScene(0);
        game->Frames(2);  // the scene opens at the end of the first, the second shows it
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        game.reset();
    }
    std::filesystem::remove_all(StoreFile().parent_path());
}
BENCHMARK(BM_LaunchToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From a scene on screen (the menu, or the first level when the menu itself is the target) to
// the first frame of `target`.
void SwitchTo(benchmark::State& state, const std::string& target) {
    engine::ScriptedInputSource idle;
    const std::string from = target == "Menu" ? "UnderWaterKingdomLevel1" : "Menu";
    for (auto _ : state) {
        HeadlessGame game(DrawingGame());
        game.Input().SetSource(&idle);
        if (!game.Open(from)) state.SkipWithError("the scene to switch from did not open");
        game.Frames(2);
        const auto start = Clock::now();
        game.Engine().Scenes().LoadScene(target);
        game.Frames(2);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (game.Engine().Scenes().ActiveSceneName() != target) state.SkipWithError("the target did not open");
    }
    std::filesystem::remove_all(StoreFile().parent_path());
}

// One benchmark per scene of the build list.
const bool kRegistered = [] {
    std::string error;
    const auto content = game::FindContentRoot(error);
    if (!content) return false;
    for (const engine::BuildEntry& entry : engine::LoadBuildList(*content))
        benchmark::RegisterBenchmark(("BM_SwitchTo/" + entry.name).c_str(),
                                     [name = entry.name](benchmark::State& state) { SwitchTo(state, name); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    return true;
}();

}  // namespace
