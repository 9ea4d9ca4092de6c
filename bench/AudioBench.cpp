#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesizer.h"
#include "tests/support/ShippedContent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

engine::SoundLibrary ShippedSounds() {
    return engine::SoundLibrary::LoadFolder(engine::ContentFolder(testing_support::ShippedContent()), "sounds");
}

// Every effect is rendered at startup on a phone, so the whole set should take well under
// 100 ms here; each render is reported on its own to show which effect costs most.
void BM_RenderShippedSound(benchmark::State& state, const std::string& name) {
    const engine::SoundLibrary library = ShippedSounds();
    const engine::SoundRecipe& recipe = *library.Recipe(name);
    const engine::Synthesizer synth;
    for (auto _ : state) benchmark::DoNotOptimize(synth.Render(recipe));
    state.SetItemsProcessed(state.iterations() *
                            static_cast<long>(recipe.DurationSeconds() * engine::SoundClip::kSampleRate));
}

const bool kRegistered = [] {
    for (const std::string& name : ShippedSounds().Names()) {
        benchmark::RegisterBenchmark(("BM_RenderShippedSound/" + name).c_str(), BM_RenderShippedSound, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The full startup cost: read and check every recipe, then render every clip.
void BM_LoadAndRenderAllShippedSounds(benchmark::State& state) {
    for (auto _ : state) {
        const engine::SoundLibrary library = ShippedSounds();
        for (const std::string& name : library.Names()) benchmark::DoNotOptimize(library.Clip(name));
    }
}
BENCHMARK(BM_LoadAndRenderAllShippedSounds)->Unit(benchmark::kMillisecond);

// A busy frame plays a few sounds per entity; the silent back end stands in for headless runs.
void BM_SilentBackendPlayAndQuery(benchmark::State& state) {
    engine::SilentAudioBackend audio;
    const engine::ChannelHandle channel = audio.OpenChannel();
    const auto clip = std::make_shared<const engine::SoundClip>("tick", std::vector<std::int16_t>(441));
    for (auto _ : state) {
        audio.Play(channel, clip);
        benchmark::DoNotOptimize(audio.IsPlaying(channel));
        if (audio.Events().size() > 4096) audio.ClearEvents();
    }
}
BENCHMARK(BM_SilentBackendPlayAndQuery);

}  // namespace
