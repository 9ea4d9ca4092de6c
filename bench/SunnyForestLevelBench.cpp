#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameManager.h"
#include "runner/EnemyScriptCarnie.h"
#include "runner/NotAboveBoxCheck.h"
#include "tests/support/HeadlessGame.h"
#include "world/creatures/ObjectManagerScript.h"

namespace {

using testing_support::HeadlessGame;

// The land level at its busiest: the runner among carnies running at it, and the sea creature
// spawner switched on at a fast rhythm, as it is while the character swims. The runner is kept
// on the stretch before the cave: it goes back to its start whenever it reaches the end.
constexpr float kStretchStart = 150.0f;
constexpr float kStretchEnd = 200.0f;
constexpr float kGroundTop = -6.0f;
constexpr int kCarnies = 6;
constexpr float kBusySpawn = 0.3f;
constexpr int kWarmUpFrames = 4 * 60;

// Taps whenever a carnie is close ahead, a cheap stand-in for a player that stays out of the
// frame's cost.
class Hopper : public engine::InputSource {
public:
    void Watch(const engine::Entity* runner, const std::vector<engine::Entity*>* carnies) {
        runner_ = runner;
        carnies_ = carnies;
    }
    std::vector<engine::InputEvent> Poll(std::uint64_t frame) override {
        if (!runner_ || frame < next_) return {};
        bool close = false;
        for (const engine::Entity* c : *carnies_) {
            const float ahead = c->Position().x - runner_->Position().x;
            close = close || (ahead > 0.5f && ahead < 3.2f);
        }
        if (!close) return {};
        next_ = frame + 30;
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::FingerDown;
        down.fingerId = static_cast<std::int64_t>(frame);
        down.position = {360.0f, 800.0f};
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::FingerUp;
        return {down, up};
    }

private:
    const engine::Entity* runner_ = nullptr;
    const std::vector<engine::Entity*>* carnies_ = nullptr;
    std::uint64_t next_ = 0;
};

class BusyForest {
public:
    explicit BusyForest(bool draw) : game_(testing_support::HeadlessGameOptions().Drawing(draw).Seeded(9)) {
        game_.Input().SetSource(&player_);
        ok_ = game_.Open("SunnyForestLevel1");
        if (!ok_) return;
        manager_ = game_.Find("GameManager").GetComponent<game::GameManager>();
        runner_ = &game_.Find("Runner");
        game_.Find("Catcher").GetComponent<game::NotAboveBoxCheck>()->setFalse();  // bumps never end the run
        engine::Entity& spawner = game_.Find("Main Camera/Spawner");
        spawner.GetComponent<game::ObjectManagerScript>()->secToSpawn = kBusySpawn;
        spawner.SetActive(true);
        runner_->SetPosition({kStretchStart, kGroundTop + 0.8f, 0.0f});
        for (int i = 0; i < kCarnies; ++i) carnies_.push_back(&MakeCarnie(i));
        player_.Watch(runner_, &carnies_);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            game_.Frames(1);
            Tend();
        }
    }
    bool Ok() const { return ok_ && !manager_->getLifeState(); }
    void Frame() { game_.Frames(1); }

    /// Keeps the stretch busy between measured frames: carnies that got behind the runner come
    /// back ahead of it, the runner goes back to the start of the stretch at its end.
    void Tend() {
        while (manager_->HeartCount() < 3) manager_->HealthPlusPlus();
        const engine::Vec3 at = runner_->Position();
        if (at.x > kStretchEnd) runner_->SetPosition({kStretchStart, kGroundTop + 0.8f, 0.0f});
        for (std::size_t i = 0; i < carnies_.size(); ++i) {
            engine::Entity& carnie = *carnies_[i];
            if (carnie.Position().x < runner_->Position().x - 3.0f || carnie.Position().y < kGroundTop - 1.0f) {
                carnie.SetPosition(
                    {runner_->Position().x + 14.0f + 4.0f * static_cast<float>(i), kGroundTop + 0.7f, 0.0f});
                if (auto* shape = carnie.GetComponent<engine::BoxCollider>()) shape->SetEnabled(true);
            }
        }
    }

    int Creatures() { return bench_support::SeaCreatures(*game_.Engine().Scenes().ActiveScene()); }
    HeadlessGame& Game() { return game_; }

private:
    // A carnie as the level's template builds one, running from the start.
    engine::Entity& MakeCarnie(int index) {
        engine::Engine& engine = game_.Engine();
        engine::Scene& scene = *engine.Scenes().ActiveScene();
        engine.BeginBuild();
        engine::Entity& e = scene.CreateEntity("BenchCarnie" + std::to_string(index));
        e.SetTag("Enemy");
        e.SetPosition({kStretchStart + 12.0f + 4.0f * static_cast<float>(index), kGroundTop + 0.7f, 0.0f});
        auto& body = e.AddComponent<engine::RigidBody>();
        body.GravityScale = 3.0f;
        body.FixedRotation = true;
        e.AddComponent<engine::BoxCollider>().Size = {0.9f, 1.25f};
        e.AddComponent<engine::SoundPlayer>();
        e.AddComponent<game::EnemyScriptCarnie>().VelocityX = -3.5f;
        auto& look = scene.CreateEntity("Look", &e).AddComponent<engine::SpriteRenderer>();
        look.Sprite = {"sprites/enemies/carnie.svg"};
        look.Size = {1.1f, 1.43f};
        engine.EndBuild();
        return e;
    }

    engine::LogCapture quiet_;  // "ENEMY HIT" and the creatures' names stay out of the figures
    HeadlessGame game_;
    Hopper player_;
    game::GameManager* manager_ = nullptr;
    engine::Entity* runner_ = nullptr;
    std::vector<engine::Entity*> carnies_;
    bool ok_ = false;
};

// One whole frame of the busy stretch, drawn offscreen at 450 × 750 with the HUD; beside it,
// in the same run, the same frame's quads drawn bare. "engine_ms" is the difference: what the
// frame costs apart from the pixel work.
void BM_SunnyForestFrameDrawn(benchmark::State& state) {
    BusyForest level(true);
    if (!level.Ok()) return state.SkipWithError("the level did not open, or the runner died while warming up");
    engine::Renderer& renderer = *level.Game().Renderer();
    double frameSeconds = 0.0;
    double bareSeconds = 0.0;
    double quads = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.Frame();
        const auto framed = std::chrono::steady_clock::now();
        state.PauseTiming();
        const std::vector<engine::SpriteDraw> draws = renderer.LastWorldBatch().Draws();
        const auto bareStart = std::chrono::steady_clock::now();
        bench_support::DrawQuadsBare(renderer, draws);
        bareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - bareStart).count();
        frameSeconds += std::chrono::duration<double>(framed - start).count();
        quads += static_cast<double>(draws.size());
        level.Tend();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quads"] = quads / n;
    state.counters["bare_draw_ms"] = 1000.0 * bareSeconds / n;
    state.counters["engine_ms"] = 1000.0 * (frameSeconds - bareSeconds) / n;
    state.counters["creatures"] = level.Creatures();
}
BENCHMARK(BM_SunnyForestFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same stretch without drawing; "x_real_time" is how many seconds of play (frames of 1/60 s)
// are simulated in one second.
void BM_SunnyForestSimulated(benchmark::State& state) {
    BusyForest level(false);
    if (!level.Ok()) return state.SkipWithError("the level did not open, or the runner died while warming up");
    for (auto _ : state) {
        level.Frame();
        state.PauseTiming();
        level.Tend();
        state.ResumeTiming();
    }
    state.counters["creatures"] = level.Creatures();
    state.counters["x_real_time"] = bench_support::PlaySecondsPerSecond(state, HeadlessGame::kFrame);
}
BENCHMARK(BM_SunnyForestSimulated)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
