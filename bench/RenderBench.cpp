/*
 * Times one crowded frame in two ways: through the engine's whole RunFrame, and as the same quads
 * issued to SDL by a bare loop, so the gap between the results is what the engine adds. Each
 * benchmark builds its own CrowdedScene, and the fixed random seed makes the two crowds alike. The
 * constructor starts SDL video, creates the renderer, installs it in the engine, fills the scene
 * and runs warm-up frames, all before timing starts. A null renderer means that setup stopped
 * early, so both benchmarks test it before they draw.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/ShippedContent.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kEmitters = 5;
constexpr int kParticlesEach = 100;  // 500 live particles in the steady state
constexpr float kFrame = 1.0f / 60.0f;

const char* const kPictures[] = {"sprites/pickups/gem.svg", "sprites/enemies/shark.svg", "sprites/decor/kelp_1.svg",
                                 "sprites/characters/swimmer.svg", "sprites/cave/piece_2.svg"};
// Zero stands here three times, so about three sprites in seven share that depth.
const float kDepths[] = {32, 10, 5, 0, 0, 0, -5};

// A full screen of the game's pictures at mixed depths, a tenth of them turned, and five
// fountains of particles, drawn headless by the software renderer.
struct CrowdedScene {
    std::unique_ptr<engine::Renderer> renderer;
    engine::Engine engine;

    CrowdedScene() {
        // SDL reads this variable when video starts, so it must be set first. The last argument,
        // 0, keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::RendererOptions options;
        options.headless = true;
        options.contentDir = testing_support::ShippedContent();
        std::string error;
        renderer = engine::Renderer::Create(options, error);
        if (!renderer) return;
        renderer->Install(engine);

        auto& scene = engine.Scenes().CreateScene("Bench");
        scene.CreateEntity("Camera").AddComponent<engine::Camera>();
        // The draws share one sequence, so an added or reordered call changes every sprite after
        // it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-6, 6), y(-10, 10), size(0.5f, 1.2f), turn(-180, 180);
        // Both ends are included: 0 to 4 covers the five pictures and 0 to 6 the seven depths.
        // Change these bounds with the arrays.
        std::uniform_int_distribution<int> picture(0, 4), depth(0, 6), tenth(0, 9);
        for (int i = 0; i < kSprites; ++i) {
            auto& e = scene.CreateEntity("Sprite");
            e.SetPosition({x(random), y(random), kDepths[depth(random)]});
            if (tenth(random) == 0) e.SetRotation(engine::EulerDegrees(0, 0, turn(random)));
            auto& sprite = e.AddComponent<engine::SpriteRenderer>();
            sprite.Sprite.path = kPictures[picture(random)];
            sprite.Size = {0, size(random)};
        }
        auto fountain = std::make_shared<engine::ParticleEffectData>();
        fountain->sprite = "sprites/particles/bubble.svg";
        fountain->looping = true;
        fountain->rate = kParticlesEach;
        fountain->maxParticles = kParticlesEach;
        fountain->lifetime = {1.5f, 1.5f};  // outlives the cap: the count holds at the maximum
        fountain->speed = {1, 3};
        fountain->spread = 120;
        fountain->size = {0.2f, 0.4f};
        fountain->endColor = {0.6f, 0.9f, 1.0f, 0.2f};
        for (int i = 0; i < kEmitters; ++i) {
            auto& e = scene.CreateEntity("Fountain");
            // The emitters stand at x = -4, -2, 0, 2 and 4. The depth index is used as a plain
            // number here, giving z from -3 to 3 and not an entry of kDepths.
            e.SetPosition({-4.0f + 2.0f * i, -6, depth(random) - 3.0f});
            auto& effect = e.AddComponent<engine::ParticleEffect>();
            effect.SetEffectData(fountain);
            effect.Play();
        }
        // 90 frames of 1/60 s make 1.5 s, the lifetime of one particle.
        for (int i = 0; i < 90; ++i) engine.RunFrame(kFrame);  // rasterise, fill the fountains
    }
    ~CrowdedScene() {
        // The renderer has to go while SDL video is still up; left to the member destructors, it
        // would outlive the subsystem.
        renderer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void BM_RenderFrameThroughOurLayer(benchmark::State& state) {
    CrowdedScene bench;
    if (!bench.renderer) return state.SkipWithError("no renderer");
    for (auto _ : state) bench.engine.RunFrame(kFrame);
    state.counters["quads"] = static_cast<double>(bench.renderer->LastWorldBatch().Draws().size());
}
BENCHMARK(BM_RenderFrameThroughOurLayer)->Unit(benchmark::kMillisecond);

// The same quads (textures, rectangles, turns, tints) as our layer drew in its last frame, issued
// straight to SDL onto the surface our layer draws on, and presented the same way.
void BM_RenderFrameBareSdlLoop(benchmark::State& state) {
    CrowdedScene bench;
    if (!bench.renderer) return state.SkipWithError("no renderer");
    // A copy of the batch from the last warm-up frame; the engine runs no further frames, so each
    // iteration draws the same list.
    const std::vector<engine::SpriteDraw> draws = bench.renderer->LastWorldBatch().Draws();
    for (auto _ : state) bench_support::DrawQuadsBare(*bench.renderer, draws);
    state.counters["quads"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_RenderFrameBareSdlLoop)->Unit(benchmark::kMillisecond);

}  // namespace
