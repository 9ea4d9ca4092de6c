#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Renders sound recipes to mono 16-bit PCM at SoundClip::kSampleRate.
///
/// Loudness: every sound is scaled so its loudest 100 ms (ShortTermLoudnessDb) lands on the
/// recipe's `loudnessDb`, by default -18 dBFS. Effects are therefore balanced against each other
/// by their loudest moment, not by their average, so a long quiet tail does not make a sound's
/// hit louder; a recipe asks to sit above or below the rest through its own `loudnessDb`.
/// Whatever the target, the result is then capped so its peak stays at or below kPeakCeilingDb,
/// so no sample ever clips.
///
/// Rendering is deterministic: noise comes from a generator seeded afresh for every render from
/// this synthesizer's seed, the recipe's seed and the voice's place in the recipe, so the same
/// recipe always yields the same samples, whatever was rendered before it.
class Synthesizer {
public:
    /// The highest peak a rendered sound may reach, in dBFS.
    static constexpr double kPeakCeilingDb = -1.0;

    /// `seed` varies all noise of this synthesizer at once; the default is what the game ships.
    explicit Synthesizer(std::uint64_t seed = kDefaultSeed) : seed_(seed) {}

    /// Mixes the recipe's voices, before any loudness scaling (full scale = 1.0; may exceed it).
    std::vector<float> Mix(const SoundRecipe& recipe) const;

    /// Mixes, normalizes and quantizes the recipe: the samples a clip plays.
    std::vector<std::int16_t> Render(const SoundRecipe& recipe) const;

    /// Renders the recipe into a clip called `name`, loopable when the recipe loops.
    std::shared_ptr<const SoundClip> RenderClip(std::string name, const SoundRecipe& recipe) const;

private:
    static constexpr std::uint64_t kDefaultSeed = 0x71DE5EEDull;
    std::uint64_t seed_;
};

}  // namespace engine
