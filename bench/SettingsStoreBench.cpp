#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerType = 32;

// A throwaway folder holding one store, filled like the game's: a best score per level and a
// few floats and strings.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "tiderun-store-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer. folder_
        // is set only on success; empty means there is no folder to delete.
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        store_ = engine::SettingsStore::Open(folder_ / "settings.sqlite");
        // Each key is stored and remembered together, and the prefixes keep the types apart. For i
        // = 4, best.gems.4 holds 28, best.time.4 holds 5.0 and scene.after.4 holds cutscene-4.
        for (int i = 0; i < kKeysPerType; ++i) {
            const std::string level = std::to_string(i);
            intKeys_.push_back("best.gems." + level);
            floatKeys_.push_back("best.time." + level);
            stringKeys_.push_back("scene.after." + level);
            store_->SetInt(intKeys_.back(), i * 7);
            store_->SetFloat(floatKeys_.back(), static_cast<float>(i) * 1.25f);
            store_->SetString(stringKeys_.back(), "cutscene-" + level);
        }
    }
    ~BenchStore() {
        // The store is closed before its file is deleted. The error code version of remove_all is
        // used because an exception leaving a destructor would end the program.
        store_.reset();
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    // The destructor deletes the folder, so it must have one owner.
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::SettingsStore& Store() { return *store_; }
    fs::path File() const { return folder_ / "settings.sqlite"; }
    const std::string& IntKey(std::size_t i) const { return intKeys_[i % intKeys_.size()]; }
    const std::string& FloatKey(std::size_t i) const { return floatKeys_[i % floatKeys_.size()]; }
    const std::string& StringKey(std::size_t i) const { return stringKeys_[i % stringKeys_.size()]; }

private:
    fs::path folder_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::vector<std::string> intKeys_;
    std::vector<std::string> floatKeys_;
    std::vector<std::string> stringKeys_;
};

// Reads happen every frame (HUD best scores), so they must cost next to nothing.
void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt(bench.IntKey(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsGetFloat(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetFloat(bench.FloatKey(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetFloat);

void BM_SettingsGetString(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetString(bench.StringKey(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetString);

// Writes happen at level end; each one waits for the disk, so wall-clock time is what counts.
void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) {
        // The value grows with i, so a key gets a new number on each lap: key 1 goes from 7 to 1,
        // then 33, then 65.
        bench.Store().SetInt(bench.IntKey(i), static_cast<int>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time also decides how many iterations run; CPU time hardly advances while a write waits,
// which would stretch the run.
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsSetString(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) {
        // Building the value is timed along with the write. From the second lap on the text
        // changes: key 5 goes from cutscene-5 to cutscene-37.
        bench.Store().SetString(bench.StringKey(i), "cutscene-" + std::to_string(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();


// Every scene that opens asks whether another copy of the game wrote to the file; when none did
// (nearly always), that must cost next to nothing beside opening the scene.
void BM_SettingsRefreshUnchanged(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().Refresh());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsRefreshUnchanged)->Unit(benchmark::kMicrosecond);

// After another copy's write: the whole table (96 rows here, a few dozen in the game) reloads.
void BM_SettingsRefreshAfterAnotherWrite(benchmark::State& state) {
    BenchStore bench;
    auto other = engine::SettingsStore::Open(bench.File());
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other->SetInt(bench.IntKey(i), static_cast<int>(i));
        ++i;
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.Store().Refresh());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsRefreshAfterAnotherWrite)->Unit(benchmark::kMicrosecond);

// A best kept at a level's finish: an immediate transaction that reads the key and, when the
// offer is higher (every time here), writes it; like a write, it waits for the disk.
void BM_SettingsKeepHigherInt(benchmark::State& state) {
    BenchStore bench;
    int offer = 1000;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().KeepHigherInt(bench.IntKey(0), ++offer));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsKeepHigherInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
