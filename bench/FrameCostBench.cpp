#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "level/GameManager.h"
#include "menus/navigation/InGameMenu.h"
#include "runner/NotAboveBoxCheck.h"
#include "swimmer/PlayerScript.h"
#include "tests/support/HeadlessGame.h"

// What a frame of each kind of screen costs against the cheapest frame the window can show at
// all: clear, copy one texture the size of the window, present. Everything runs in one game on
// SDL's software renderer at 450 × 750 on the offscreen driver, and the floor is measured on that
// same renderer in the same benchmark, in batches taken turn about with the screen's own, so the
// ratio printed (`vs_bare`, medians of the batches' CPU per frame) holds however busy the machine
// is.

namespace {

using testing_support::HeadlessGame;

constexpr int kBatches = 5;
constexpr int kFramesPerBatch = 20;
constexpr int kWarmUpFrames = 60;

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor: one window-sized texture copied into the cleared window and presented, on the
// renderer the game draws with.
class BarePresent {
public:
    explicit BarePresent(engine::Renderer& renderer) : sdl_(renderer.NativeRenderer()) {
        SDL_GetRendererOutputSize(sdl_, &width_, &height_);
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!texture_) return;
        std::vector<Uint32> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), width_ * static_cast<int>(sizeof(Uint32)));
    }
    ~BarePresent() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    BarePresent(const BarePresent&) = delete;
    BarePresent& operator=(const BarePresent&) = delete;

    bool Ok() const { return texture_ != nullptr; }

    void Frame() {
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
    }

private:
    SDL_Renderer* sdl_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// CPU seconds per frame of `frame`, the median of `kBatches` batches, each batch followed by one
// of the floor's so that both see the same machine.
struct Medians {
    double screen = 0;
    double bare = 0;
};
Medians MeasureAgainstFloor(const std::function<void()>& frame, BarePresent& bare) {
    std::vector<double> screen;
    std::vector<double> floor;
    for (int b = 0; b < kBatches; ++b) {
        double start = ProcessSeconds();
        for (int i = 0; i < kFramesPerBatch; ++i) frame();
        screen.push_back((ProcessSeconds() - start) / kFramesPerBatch);
        start = ProcessSeconds();
        for (int i = 0; i < kFramesPerBatch; ++i) bare.Frame();
        floor.push_back((ProcessSeconds() - start) / kFramesPerBatch);
    }
    return {Median(screen), Median(floor)};
}

// Runs the benchmark's loop over `frame`, then the batches against the floor, and prints them.
void MeasureScreen(benchmark::State& state, HeadlessGame& game, const std::function<void()>& frame) {
    BarePresent bare(*game.Renderer());
    if (!bare.Ok()) return state.SkipWithError("no window-sized texture");
    for (auto _ : state) frame();
    const Medians medians = MeasureAgainstFloor(frame, bare);
    state.counters["cpu_ms"] = medians.screen * 1e3;
    state.counters["bare_ms"] = medians.bare * 1e3;
    state.counters["vs_bare"] = medians.screen / medians.bare;
}

testing_support::HeadlessGameOptions Drawn(std::uint64_t seed) {
    return testing_support::HeadlessGameOptions().Drawing(true).Seeded(seed);
}

void BM_FrameBarePresent(benchmark::State& state) {
    HeadlessGame game(Drawn(1));
    if (!game.Renderer()) return state.SkipWithError("no renderer");
    BarePresent bare(*game.Renderer());
    if (!bare.Ok()) return state.SkipWithError("no window-sized texture");
    for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_FrameBarePresent)->Unit(benchmark::kMillisecond);

// The water level paused from its own in-level menu: nothing under the pause panel moves.
void BM_FramePausedWaterLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    HeadlessGame game(Drawn(3));
    if (!game.Open("UnderWaterKingdomLevel1")) return state.SkipWithError("the water level did not open");
    game.Frames(kWarmUpFrames);
    game::InGameMenu* menu = nullptr;
    for (const auto& e : game.Engine().Scenes().ActiveScene()->Entities())
        if (!menu) menu = e->GetComponentInChildren<game::InGameMenu>(true);
    if (!menu) return state.SkipWithError("the level has no in-level menu");
    menu->PlayPause();
    game.Frames(2);
    if (engine::Time::Scale() != 0.0f) return state.SkipWithError("the pause did not stop time");
    MeasureScreen(state, game, [&] { game.Frames(1); });
}
BENCHMARK(BM_FramePausedWaterLevel)->Unit(benchmark::kMillisecond);

// The water level's finish panel, over a world whose time has stopped.
void BM_FrameFinishPanel(benchmark::State& state) {
    engine::LogCapture quiet;
    HeadlessGame game(Drawn(3));
    if (!game.Open("UnderWaterKingdomLevel1")) return state.SkipWithError("the water level did not open");
    game.Frames(kWarmUpFrames);
    game.Find("GameManager").GetComponent<game::GameManager>()->FinishHit();
    game.Frames(2);
    if (engine::Time::Scale() != 0.0f) return state.SkipWithError("the finish did not stop time");
    MeasureScreen(state, game, [&] { game.Frames(1); });
}
BENCHMARK(BM_FrameFinishPanel)->Unit(benchmark::kMillisecond);

// The water level during play: a steady hand keeps the swimmer in the middle of the water, and
// it is healed, so it swims on however long the benchmark runs.
void BM_FramePlayWaterLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    HeadlessGame game(Drawn(5));
    bench_support::MiddleKeeper player;
    game.Input().SetSource(&player);
    if (!game.Open("UnderWaterKingdomLevel1")) return state.SkipWithError("the water level did not open");
    auto* manager = game.Find("GameManager").GetComponent<game::GameManager>();
    player.Follow(&game.Find("Swimmer"));
    const auto frame = [&] {
        game.Frames(1);
        while (manager->HeartCount() < 3) manager->HealthPlusPlus();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    if (manager->getLifeState()) return state.SkipWithError("the swimmer died");
    MeasureScreen(state, game, frame);
    if (manager->getLifeState()) state.SkipWithError("the swimmer died while measured");
}
BENCHMARK(BM_FramePlayWaterLevel)->Unit(benchmark::kMillisecond);

// The first land level during play: bumps do not end the run and the runner is healed.
void BM_FramePlayLandLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    HeadlessGame game(Drawn(9));
    if (!game.Open("SunnyForestLevel1")) return state.SkipWithError("the land level did not open");
    auto* manager = game.Find("GameManager").GetComponent<game::GameManager>();
    game.Find("Catcher").GetComponent<game::NotAboveBoxCheck>()->setFalse();
    const auto frame = [&] {
        game.Frames(1);
        while (manager->HeartCount() < 3) manager->HealthPlusPlus();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    if (manager->getLifeState()) return state.SkipWithError("the runner died");
    MeasureScreen(state, game, frame);
}
BENCHMARK(BM_FramePlayLandLevel)->Unit(benchmark::kMillisecond);

// Endless during play, its swimmer's shapes off so that nothing ends the run.
void BM_FramePlayEndless(benchmark::State& state) {
    engine::LogCapture quiet;
    HeadlessGame game(Drawn(11));
    if (!game.Open("Endless")) return state.SkipWithError("the Endless scene did not open");
    game.Find("Player/CollisionParrent").SetActive(false);
    game.Frames(kWarmUpFrames);
    MeasureScreen(state, game, [&] { game.Frames(1); });
}
BENCHMARK(BM_FramePlayEndless)->Unit(benchmark::kMillisecond);

}  // namespace
