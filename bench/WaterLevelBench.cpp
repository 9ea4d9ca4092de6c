#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "level/GameManager.h"
#include "tests/support/HeadlessGame.h"
#include "world/creatures/ObjectManagerScript.h"

namespace {

using testing_support::HeadlessGame;

// The spawner's longest wait in the busy benchmark: about seven creatures a second.
constexpr float kBusySpawn = 0.3f;
// The open water of the wave, where the swimmer is kept: it goes back to the start of the
// stretch whenever it reaches the end, and it is healed, so the frame stays the same kind of
// frame however long the benchmark runs.
constexpr float kStretchStart = 74.0f;
constexpr float kStretchEnd = 104.0f;
// The zone behind the view removes the creatures that swim past it, but not those that hurt the
// swimmer (their shapes are off), and the healed swimmer here is hurt again and again: creatures
// this far behind it are removed, so they do not pile up over a long run.
constexpr float kBehind = 16.0f;
constexpr int kWarmUpFrames = 6 * 60;

// The water level in its busiest state: the spawner at a fast rhythm, the swimmer played by
// a steady hand through open water, with or without drawing.
class BusyLevel {
public:
    explicit BusyLevel(bool draw) : game_(testing_support::HeadlessGameOptions().Drawing(draw).Seeded(5)) {
        game_.Input().SetSource(&player_);
        ok_ = game_.Open("UnderWaterKingdomLevel1");
        if (!ok_) return;
        manager_ = game_.Find("GameManager").GetComponent<game::GameManager>();
        swimmer_ = &game_.Find("Swimmer");
        player_.Follow(swimmer_);
        game_.Find("Main Camera/Spawner").GetComponent<game::ObjectManagerScript>()->secToSpawn = kBusySpawn;
        swimmer_->SetPosition({kStretchStart, 0.0f, 0.0f});
        for (int i = 0; i < kWarmUpFrames; ++i) {
            game_.Frames(1);
            Tend();
        }
    }
    bool Ok() const { return ok_ && !manager_->getLifeState(); }

    /// One frame of the game: what is measured.
    void Frame() { game_.Frames(1); }

    /// Keeps the level in its busy state between measured frames.
    void Tend() {
        while (manager_->HeartCount() < 3) manager_->HealthPlusPlus();
        const engine::Vec3 at = swimmer_->Position();
        if (at.x > kStretchEnd) swimmer_->SetPosition({kStretchStart, at.y, at.z});
        for (const auto& e : game_.Engine().Scenes().ActiveScene()->Entities())
            if (bench_support::IsSeaCreature(*e) && e->Position().x < at.x - kBehind && !e->IsBeingRemoved())
                e->Remove();
    }

    int Creatures() { return bench_support::SeaCreatures(*game_.Engine().Scenes().ActiveScene()); }
    HeadlessGame& Game() { return game_; }

private:
    HeadlessGame game_;
    bench_support::MiddleKeeper player_;
    game::GameManager* manager_ = nullptr;
    engine::Entity* swimmer_ = nullptr;
    bool ok_ = false;
};

void Report(benchmark::State& state, double creatureFrames) {
    state.counters["creatures"] = creatureFrames / static_cast<double>(state.iterations());
}

// One whole frame of the busy level: input, physics steps, components, routines, drawing the
// world and the HUD offscreen at 450 × 750.
void BM_WaterLevelFrameDrawn(benchmark::State& state) {
    BusyLevel level(true);
    if (!level.Ok()) {
        state.SkipWithError("the level did not open, or the swimmer died while warming up");
        return;
    }
    double creatureFrames = 0.0;
    double quads = 0.0;
    for (auto _ : state) {
        level.Frame();
        state.PauseTiming();
        level.Tend();
        creatureFrames += level.Creatures();
        quads += static_cast<double>(level.Game().Renderer()->LastWorldBatch().Draws().size());
        state.ResumeTiming();
    }
    Report(state, creatureFrames);
    state.counters["quads"] = quads / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WaterLevelFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same level without drawing; "game_s_per_s" is game seconds simulated per real second.
void BM_WaterLevelSimulated(benchmark::State& state) {
    BusyLevel level(false);
    if (!level.Ok()) {
        state.SkipWithError("the level did not open, or the swimmer died while warming up");
        return;
    }
    double creatureFrames = 0.0;
    for (auto _ : state) {
        level.Frame();
        state.PauseTiming();
        level.Tend();
        creatureFrames += level.Creatures();
        state.ResumeTiming();
    }
    Report(state, creatureFrames);
    state.counters["game_s_per_s"] = bench_support::PlaySecondsPerSecond(state, HeadlessGame::kFrame);
}
BENCHMARK(BM_WaterLevelSimulated)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
