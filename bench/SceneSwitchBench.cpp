#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// A drawing game whose settings store lives from one iteration to the next, as a player's does
// from one launch to the next.
struct DrawingGames {
    testing_support::ScratchFolder folder{"scene-switch-bench"};
    testing_support::HeadlessGameOptions options = StoreIn(folder);

    static testing_support::HeadlessGameOptions StoreIn(const testing_support::ScratchFolder& folder) {
        testing_support::HeadlessGameOptions options;
        options.storeFile = folder / "settings.sqlite";
        return options.Drawing();
    }
};

// The game's services set up, the first scene of the build list read and built, and its first
// frame drawn.
void BM_LaunchToMainMenu(benchmark::State& state) {
    engine::ScriptedInputSource idle;
    const DrawingGames games;
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto game = std::make_unique<HeadlessGame>(games.options);
        game->Input().SetSource(&idle);
        game->Engine().Scenes().LoadScene(0);
        game->Frames(2);  // the scene opens at the end of the first, the second shows it
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        game.reset();
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_LaunchToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From a scene on screen (the menu, or the first level when the menu itself is the target) to
// the first frame of `target`; the cut scene shows the first stage's opening, as it does when a
// player starts the story. "worst_ms" is the slowest switch of the run.
void SwitchTo(benchmark::State& state, const std::string& target) {
    engine::ScriptedInputSource idle;
    const std::string from = target == "Menu" ? "UnderWaterKingdomLevel1" : "Menu";
    const DrawingGames games;
    double worst = 0.0;
    for (auto _ : state) {
        HeadlessGame game(games.options);
        game.Input().SetSource(&idle);
        game.Store().SetString("StageScene", "Stage1Intro");
        if (!game.Open(from)) state.SkipWithError("the scene to switch from did not open");
        game.Frames(2);
        const auto start = Clock::now();
        game.Engine().Scenes().LoadScene(target);
        game.Frames(2);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        if (game.Engine().Scenes().ActiveSceneName() != target) state.SkipWithError("the target did not open");
    }
    state.counters["worst_ms"] = worst * 1000.0;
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
