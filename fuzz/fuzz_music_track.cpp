// Music track text: parsed, and when it is a short track, sequenced into its loop.

#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundRecipeError.h"

namespace {

constexpr std::string_view kSource = "music/fuzz.json";
// Rendering costs in proportion to the notes' length; longer tracks are only parsed, so that the
// run keeps its pace.
constexpr double kLongestRendered = 1.0;
constexpr std::size_t kMostNotesRendered = 64;

bool Short(const engine::MusicTrack& track) {
    std::size_t notes = 0;
    for (const auto& voice : track.voices)
        notes += voice.notes.size() * static_cast<std::size_t>(track.LengthBeats() / voice.patternBeats);
    return track.LengthSeconds() <= kLongestRendered && notes <= kMostNotesRendered;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    engine::MusicTrack track;
    try {
        track = engine::ParseMusicTrack(fuzz_support::AsText(bytes, size), kSource);
    } catch (const engine::SoundRecipeError& error) {
        if (!std::string_view(error.what()).starts_with(kSource)) fuzz_support::Finding(error.what());
        return 0;
    }
    if (Short(track)) engine::RenderMusicLoop("fuzz", track);
    return 0;
}
