#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A short description of one synthesized sound effect: layered voices mixed, then normalized to
/// a loudness target. Loaded from JSON (see content/sounds/); plain data, validated on load.
struct SoundRecipe {
    /// The oscillator shape a voice plays. For noise, the frequency is how often a new random
    /// value is drawn (low rates rumble, rates at the sample rate hiss).
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    /// How a swept value travels from its start to its end over the voice's duration.
    enum class Curve { Linear, Exponential };

    /// A pitch that moves from `startHz` to `endHz` over the voice; equal ends hold still.
    struct Sweep {
        double startHz = 440.0;
        double endHz = 440.0;
        Curve curve = Curve::Exponential;
    };

    /// Steps the pitch through semitone offsets, one every `stepSeconds`; the last note holds.
    struct Arpeggio {
        std::vector<double> semitones;
        double stepSeconds = 0.1;
    };

    /// Times in seconds, sustain as a level in [0, 1]. The release is the last `release` seconds
    /// of the voice's duration, so every voice ends in silence exactly when its duration is up.
    struct Envelope {
        double attack = 0.005;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.01;
    };

    /// Wobbles the pitch by up to `depthSemitones` either way, `rateHz` times a second.
    struct Vibrato {
        double rateHz = 5.0;
        double depthSemitones = 0.2;
    };

    enum class FilterKind { LowPass, HighPass };

    /// A one-pole filter whose cutoff sweeps exponentially from `cutoffHz` to `cutoffEndHz`.
    struct Filter {
        FilterKind kind = FilterKind::LowPass;
        double cutoffHz = 1000.0;
        double cutoffEndHz = 1000.0;
    };

    /// One layer of the sound, sounding from `delaySeconds` for `durationSeconds`.
    struct Voice {
        Waveform waveform = Waveform::Sine;
        double delaySeconds = 0.0;
        double durationSeconds = 0.1;
        Sweep frequency;
        std::optional<Arpeggio> arpeggio;
        Envelope envelope;
        double gain = 1.0;
        std::optional<Vibrato> vibrato;
        std::optional<Filter> filter;

        /// When this voice falls silent, in seconds from the start of the sound.
        double EndSeconds() const { return delaySeconds + durationSeconds; }
    };

    /// Makes the sound a seamless loop of `lengthSeconds`: what sounds past the end is
    /// crossfaded over the first `crossfadeSeconds`, so voices should run to length + crossfade.
    struct Loop {
        double lengthSeconds = 1.0;
        double crossfadeSeconds = 0.1;
    };

    std::vector<Voice> voices;
    /// Target loudness of the loudest short stretch of the sound, in dBFS (see Synthesizer.h).
    double loudnessDb = -18.0;
    /// Seeds the noise of this sound, so two recipes with noise need not hiss alike.
    std::uint64_t seed = 1;
    std::optional<Loop> loop;

    /// Length of the rendered sound in seconds: the loop length, or when the last voice ends.
    double DurationSeconds() const;
};

/// The recipe format version this build reads; files carry it as "version".
inline constexpr int kSoundRecipeVersion = 1;

/// Parses recipe JSON text. `source` names the file in error messages. Throws SoundRecipeError
/// ("<source>: <field path>: <problem>") on malformed JSON, unknown fields, wrong types, missing
/// required fields and out-of-range values.
SoundRecipe ParseSoundRecipe(std::string_view jsonText, std::string_view source);

/// Reads and parses the recipe file at `path`; `source` names it in messages (the path inside
/// the content folder, "sounds/gem.json"). Throws SoundRecipeError when the file cannot be read
/// or does not hold a valid recipe.
SoundRecipe LoadSoundRecipe(const std::filesystem::path& path, std::string_view source);

}  // namespace engine
