// Sound recipe text: parsed, and when it is a recipe, synthesized.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/audio/Synthesizer.h"

namespace {

// Rendering costs in proportion to the sound's length; long recipes are only parsed, so that
// the run keeps its pace.
constexpr double kLongestRendered = 0.5;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    engine::SoundRecipe recipe;
    try {
        recipe = engine::ParseSoundRecipe(fuzz_support::AsText(bytes, size), "sounds/fuzz.json");
    } catch (const engine::SoundRecipeError&) {
        return 0;
    }
    double voiceSeconds = 0.0;
    for (const auto& voice : recipe.voices) voiceSeconds += voice.durationSeconds;
    if (recipe.DurationSeconds() <= kLongestRendered && voiceSeconds <= 4 * kLongestRendered) {
        engine::Synthesizer().Render(recipe);
    }
    return 0;
}
