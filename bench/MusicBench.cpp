#include "engine/audio/MusicLibrary.h"
#include "engine/audio/MusicMixer.h"
#include "tests/support/ShippedContent.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The music's two budgets: mixing it while it plays takes under 2 % of one core, and every track
// rendered at once takes under 16 MB. Both are printed as counters: core_percent and megabytes.

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr std::size_t kDeviceBufferFrames = 1024;  // what the mixer back end asks SDL_mixer for

engine::ContentFolder ShippedFolder() { return engine::ContentFolder(testing_support::ShippedContent()); }

const engine::MusicLibrary& ShippedMusic() {
    static const engine::MusicLibrary library = engine::MusicLibrary::LoadFolder(ShippedFolder(), "music");
    return library;
}

// One second of the device's stream per iteration, pulled a buffer at a time as the audio thread
// does, through the busiest the music gets: a crossfade between two tracks under a duck that
// comes and goes.
void BM_MusicPlaybackPerSecondOfAudio(benchmark::State& state) {
    const auto menu = ShippedMusic().Loop("menu");
    const auto stage = ShippedMusic().Loop("underwater");
    engine::MusicMixer mixer(kDeviceRate);
    std::vector<std::int16_t> buffer(kDeviceBufferFrames * kDeviceChannels);
    bool onStage = false;
    for (auto _ : state) {
        mixer.Play(onStage ? stage : menu);
        onStage = !onStage;
        for (std::size_t mixed = 0; mixed < static_cast<std::size_t>(kDeviceRate); mixed += kDeviceBufferFrames) {
            mixer.SetDucked(mixed % (8 * kDeviceBufferFrames) < 2 * kDeviceBufferFrames);
            std::fill(buffer.begin(), buffer.end(), std::int16_t{0});
            mixer.Mix(buffer.data(), kDeviceBufferFrames, kDeviceChannels);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Each iteration is a second of audio: the CPU time it took, in percent of that second.
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicPlaybackPerSecondOfAudio)->Unit(benchmark::kMillisecond);

// Every shipped track rendered, as the game holds them once its worker is done.
void BM_MusicMemoryOfAllTracksRendered(benchmark::State& state) {
    std::size_t bytes = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const engine::MusicLibrary library = engine::MusicLibrary::LoadFolder(ShippedFolder(), "music");
        while (library.RenderNext()) {
        }
        bytes = library.RenderedBytes();
        seconds = 0.0;
        for (const std::string& name : library.Names()) seconds += library.Loop(name)->DurationSeconds();
    }
    state.counters["megabytes"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["music_seconds"] = seconds;
}
BENCHMARK(BM_MusicMemoryOfAllTracksRendered)->Unit(benchmark::kMillisecond)->Iterations(2);

// What rendering one track costs the worker (or, without threads, the frame that asks for it).
void BM_RenderMusicTrack(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        const engine::MusicLibrary library = engine::MusicLibrary::LoadFolder(ShippedFolder(), "music");
        benchmark::DoNotOptimize(library.Loop(name));
    }
}

const bool kRegistered = [] {
    for (const std::string& name : ShippedMusic().Names())
        benchmark::RegisterBenchmark(("BM_RenderMusicTrack/" + name).c_str(), BM_RenderMusicTrack, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
