/*
 * Times the animation system on the shipped controller files: steady playing, a state change on
 * every pickup, and parsing. Both frame benchmarks build a scene of pickups, each with a child
 * that receives the animated alpha, and run one untimed frame before the timed ones. The engine
 * gets the library by pointer, so the library is declared first and destroyed last. The parse
 * benchmark needs no engine.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/anim/AnimationControllerLoader.h"
#include "engine/anim/AnimationTarget.h"
#include "tests/support/ShippedContent.h"

namespace {

// Stores the animated alpha and does nothing else, so the target itself adds next to nothing to a
// frame.
struct BenchLook : engine::Component, engine::AnimationTarget {
    void SetAnimatedAlpha(float value) override { alpha = value; }
    float alpha = 1.0f;
};

// A level holds a few hundred bobbing pickups; each frame plays every one of them.
void BM_FrameOfBobbingPickups(benchmark::State& state) {
    engine::AnimationControllerLibrary library(testing_support::ShippedContent());
    engine::Engine engine;
    engine.Provide<engine::AnimationControllerLibrary>(&library);
    auto& scene = engine.Scenes().CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& pickup = scene.CreateEntity("Gem" + std::to_string(i));
        scene.CreateEntity("Look", &pickup).AddComponent<BenchLook>();
        engine.BeginBuild();
        pickup.AddComponent<engine::AnimationController>().Controller.path = "animations/pickup.json";
        engine.EndBuild();
    }
    // The first frame stays outside the timed loop, so any one-off work in it does not weigh on
    // the average.
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    // One item is one pickup for one frame: 1000 pickups over 50 iterations count as 50000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfBobbingPickups)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Taking pickups: each iteration fires the trigger on every pickup and plays the frame that
// switches them to the disappearing clip (targets are looked up again on each state entry).
void BM_FrameOfTakenPickups(benchmark::State& state) {
    engine::AnimationControllerLibrary library(testing_support::ShippedContent());
    engine::Engine engine;
    engine.Provide<engine::AnimationControllerLibrary>(&library);
    auto& scene = engine.Scenes().CreateScene("Bench");
    std::vector<engine::AnimationController*> pickups;
    for (int i = 0; i < 100; ++i) {
        auto& pickup = scene.CreateEntity("Gem" + std::to_string(i));
        scene.CreateEntity("Look", &pickup).AddComponent<BenchLook>();
        engine.BeginBuild();
        auto& controller = pickup.AddComponent<engine::AnimationController>();
        controller.Controller.path = "animations/pickup.json";
        engine.EndBuild();
        pickups.push_back(&controller);
    }
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        for (auto* pickup : pickups) {
            // Back to Idle first, since the previous iteration left the pickup disappearing;
            // otherwise only the first iteration would time the switch.
            pickup->Play("Idle");
            pickup->SetTrigger("dissapear");
        }
        engine.RunFrame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOfTakenPickups)->Unit(benchmark::kMicrosecond);

// Reading a controller file, done once per file per run.
void BM_ParseCutSceneController(benchmark::State& state) {
    engine::AnimationControllerLibrary library(testing_support::ShippedContent());
    for (auto _ : state) {
        // Clearing makes Get read the file again; without it later iterations would time a lookup.
        library.Clear();
        benchmark::DoNotOptimize(library.Get("animations/cutscene_pages.json"));
    }
}
BENCHMARK(BM_ParseCutSceneController)->Unit(benchmark::kMicrosecond);

}  // namespace
