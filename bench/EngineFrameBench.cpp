#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"

namespace {

// A component that overrides every step and does nothing in them: what remains is the engine's
// own cost of calling it.
struct Idle : engine::Component {
    void OnPhysicsStep() override { benchmark::ClobberMemory(); }
    void OnFrame() override { benchmark::ClobberMemory(); }
    void OnLateFrame() override { benchmark::ClobberMemory(); }
};

void BM_FrameOverIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    auto& scene = engine.Scenes().CreateScene("Bench");
    for (int i = 0; i < count; ++i) scene.CreateEntity("E" + std::to_string(i)).AddComponent<Idle>();
    engine.RunFrame(1.0f / 50.0f);                       // starts
    for (auto _ : state) engine.RunFrame(1.0f / 50.0f);  // exactly one physics step a frame
    // items_per_second counts components stepped; its inverse is the cost per component per frame.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverIdleComponents)->Arg(2000);

}  // namespace
