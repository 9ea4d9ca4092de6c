/*
 * Times the two halves of opening a level apart from each other: reading a JSON file into scene
 * data, and building entities from data already read. Level generates the file in a temporary
 * folder and registers the component type that the file names, and a JsonSceneSource then reads it
 * with that registry. The argument is the number of groups; each group is one parent with nine
 * children, so 50 gives 500 entities, 450 of them with a component.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonSceneSource.h"

// What opening a level costs: a level has a few hundred entities, most with a component or two
// whose settings hold numbers, colours and references to other entities.
namespace {

// Has one setting of each kind the reader must convert: number, vector, colour, single reference
// and list of references.
class BenchMover : public engine::Component {
public:
    float MovementSpeed = 1.0f;
    engine::Vec3 Offset{0.0f};
    engine::Color Tint;
    engine::Ref<engine::Entity> Target;
    std::vector<engine::Ref<engine::Entity>> Path;
    // These names are the keys Level writes into the JSON, so the two must change together.
    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("MovementSpeed", &BenchMover::MovementSpeed), Field("Offset", &BenchMover::Offset),
                              Field("Tint", &BenchMover::Tint), Field("Target", &BenchMover::Target),
                              Field("Path", &BenchMover::Path));
    }
};

struct Level {
    std::filesystem::path root;
    engine::ComponentRegistry registry;

    explicit Level(int groups) {
        // The process id keeps parallel runs out of each other's folder. Within one process the
        // path is the same for each Level, so one must be destroyed before the next is made.
        root = std::filesystem::temp_directory_path() / ("tiderun-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        registry.Register<BenchMover>("BenchMover");
        // A local stream: it is flushed and closed when the constructor ends, before a benchmark
        // reads the file.
        std::ofstream out(root / "scenes/level.json");
        out << R"({"format": 1, "entities": [)";
        for (int g = 0; g < groups; ++g) {
            const std::string name = "Group" + std::to_string(g);
            out << (g ? "," : "") << R"({"name": ")" << name << R"(", "position": [)" << g
                << R"(, 0, 0], "children": [)";
            // Nine children plus their group make the factor of 10 in both item counts below.
            for (int c = 0; c < 9; ++c) {
                // References reach across groups and forward in the file: Item0 of Group3 targets
                // Group0/Item0 and lists Group3/Item8, which is written after it.
                out << (c ? "," : "") << R"({"name": "Item)" << c << R"(", "position": [0, )" << c
                    << R"(, 0], "components": [{"type": "BenchMover", "MovementSpeed": 2.5, "Offset": [1, 2, 3],
                     "Tint": "#FF8000", "Target": "Group0/Item0", "Path": [".", ")"
                    << name << R"(/Item0", ")" << name << R"(/Item8"]}]})";
            }
            out << "]}";
        }
        out << "]}";
    }
    ~Level() { std::filesystem::remove_all(root); }
};

void BM_ReadLevel(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    const engine::JsonSceneSource source(level.root, level.registry);
    // The result is a temporary, so destroying it is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(source.Read({0, "Level", "scenes/level.json"}, {}));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);  // entities
}
BENCHMARK(BM_ReadLevel)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_BuildLevel(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    const engine::JsonSceneSource source(level.root, level.registry);
    // Read once, outside the loop, so that only building is timed.
    const auto data = source.Read({0, "Level", "scenes/level.json"}, {});
    engine::Engine engine;
    for (auto _ : state) {
        engine::Scene& scene = engine.Scenes().CreateScene("Level");
        engine.BeginBuild();
        data->Build(scene);
        engine.EndBuild();
        state.PauseTiming();
        // Closing the scene untimed leaves teardown out of the figure and keeps scenes from piling
        // up over the iterations.
        engine.Scenes().CloseAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}
BENCHMARK(BM_BuildLevel)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
