#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "level/SavedProgressKeys.h"
#include "tests/support/HeadlessGame.h"

namespace {

// A drawing game with a fresh settings store that shows the cut scene `cutScene` whenever
// "CutScene" opens.
class CutSceneGame {
public:
    explicit CutSceneGame(const char* cutScene) : game_(testing_support::HeadlessGameOptions().Drawing()) {
        game_.Store().SetString(game::SavedProgressKeys::kStageScene, cutScene);
    }

    // The frame that opens the scene, the one that starts the first page's fade at nothing, and
    // the first one that draws it.
    bool OpenAndDrawFirstPage() {
        if (!game_.Open("CutScene")) return false;
        game_.Frames(2);
        return true;
    }
    testing_support::HeadlessGame& Game() { return game_; }

private:
    testing_support::HeadlessGame game_;
};

// From the request to the first page on screen, with nothing drawn before: every picture of the
// page is rasterised in this time. The game is made with the timer stopped.
void BM_CutSceneFirstPageCold(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<CutSceneGame>("Stage1Intro");
        state.ResumeTiming();
        if (!game->OpenAndDrawFirstPage()) state.SkipWithError("CutScene did not open");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutSceneFirstPageCold)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with the pictures already rasterised, as when the scene opens a second time.
void BM_CutSceneFirstPageWarm(benchmark::State& state) {
    engine::LogCapture quiet;
    CutSceneGame game("Stage1Intro");
    game.OpenAndDrawFirstPage();
    for (auto _ : state)
        if (!game.OpenAndDrawFirstPage()) state.SkipWithError("CutScene did not open");
}
BENCHMARK(BM_CutSceneFirstPageWarm)->Unit(benchmark::kMillisecond);

// A tap on Next, from the click to the frame that first draws the next page, whose pictures
// have not been drawn before.
void BM_CutScenePageTurnCold(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<CutSceneGame>("Stage2Outro");
        game->OpenAndDrawFirstPage();
        game->Game().Frames(30);  // the first page has faded in
        engine::Button* next = game->Game().Find("CutSceneCanvas/Stage2Outro/Next").GetComponent<engine::Button>();
        state.ResumeTiming();
        next->Click();
        game->Game().Frames(2);  // the new page starts at nothing, then shows
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutScenePageTurnCold)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
