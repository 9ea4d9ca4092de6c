#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "swimmer/PlayerScript.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Late in a run the game goes three times as fast: more physics steps and more creatures each
// frame. EndlessScript keeps raising the scale, so every frame starts from this one again.
constexpr float kLateRunScale = 3.0f;
// Game time played before measuring: the strips, caves and creatures are all under way.
constexpr int kWarmUpFrames = 300;

// One Endless run kept alive (the swimmer's shapes are off, so nothing ends it), in a fresh
// settings store.
class KeptAliveRun {
public:
    explicit KeptAliveRun(bool draw) : game_(testing_support::HeadlessGameOptions().Drawing(draw).Seeded(11)) {
        ok_ = game_.Open("Endless");
        if (!ok_) return;
        game_.Find("Player/CollisionParrent").SetActive(false);
        game_.Find("Player").GetComponent<game::PlayerScript>()->MovementSpeed = 0.0f;  // nothing to stop it now
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    bool Ok() const { return ok_; }

    void Frame() {
        engine::Time::SetScale(kLateRunScale);
        game_.Frames(1);
    }

    std::size_t Entities() { return game_.Engine().Scenes().ActiveScene()->EntityCount(); }
    std::size_t WorldQuads() {
        engine::Renderer* renderer = game_.Renderer();
        return renderer ? renderer->LastWorldBatch().Draws().size() : 0;
    }

private:
    engine::LogCapture quiet_;  // the run's own diagnostics ("ENEMY HIT" and the like) stay out of the figures
    testing_support::HeadlessGame game_;
    bool ok_ = false;
};

void RunFrames(benchmark::State& state, bool draw) {
    KeptAliveRun run(draw);
    if (!run.Ok()) return state.SkipWithError("the Endless scene did not open");
    for (auto _ : state) run.Frame();
    state.counters["entities"] = static_cast<double>(run.Entities());
    if (draw) state.counters["world_quads"] = static_cast<double>(run.WorldQuads());
}

// A whole frame as the player sees it: game, physics, the world drawn offscreen by SDL's software
// renderer into the 720 × 1200 frame, the UI over it, shown in a 450 × 750 window.
void BM_EndlessFrameDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_EndlessFrameDrawn)->Unit(benchmark::kMillisecond);

// The same frame without a renderer: what the game itself costs.
void BM_EndlessFrameNotDrawn(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_EndlessFrameNotDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
