#include "engine/audio/Synthesizer.h"

#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {
namespace {

constexpr double kSampleRate = SoundClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Recipe = SoundRecipe;

// splitmix64: tiny, fast and identical on every platform, unlike the std distributions.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double NextSigned() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    }

private:
    std::uint64_t state_;
};

std::size_t ToSamples(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

double Interpolate(double from, double to, double progress, Recipe::Curve curve) {
    if (from == to) return from;
    if (curve == Recipe::Curve::Linear) return from + (to - from) * progress;
    return from * std::pow(to / from, progress);
}

double SemitonesToRatio(double semitones) { return std::exp2(semitones / 12.0); }

// Softens the jump in a naive square or saw so high notes do not alias into a harsh buzz.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Every tonal shape starts at zero or a clean edge, so a voice with a short attack starts cleanly.
double Oscillate(Recipe::Waveform waveform, double phase, double step) {
    switch (waveform) {
        case Recipe::Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Recipe::Waveform::Square: {
            const double naive = phase < 0.5 ? 1.0 : -1.0;
            const double halfTurn = phase < 0.5 ? phase + 0.5 : phase - 0.5;
            return naive + PolyBlep(phase, step) - PolyBlep(halfTurn, step);
        }
        case Recipe::Waveform::Triangle:
            if (phase < 0.25) return 4.0 * phase;
            if (phase < 0.75) return 2.0 - 4.0 * phase;
            return 4.0 * phase - 4.0;
        case Recipe::Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, step);
        case Recipe::Waveform::Noise:
            break;
    }
    return 0.0;
}

// A quadratic fall sounds closer to a struck or plucked decay than a straight line, and still
// lands exactly on its target.
double Fall(double from, double to, double progress) {
    const double remaining = 1.0 - progress;
    return to + (from - to) * remaining * remaining;
}

double HeldLevel(const Recipe::Envelope& envelope, double t) {
    if (t < envelope.attack) return t / envelope.attack;
    const double sincePeak = t - envelope.attack;
    if (sincePeak < envelope.decay) return Fall(1.0, envelope.sustain, sincePeak / envelope.decay);
    return envelope.sustain;
}

double EnvelopeLevel(const Recipe::Envelope& envelope, double duration, double t) {
    const double releaseStart = duration - envelope.release;
    if (t < releaseStart) return HeldLevel(envelope, t);
    const double releasedFrom = HeldLevel(envelope, releaseStart);
    return Fall(releasedFrom, 0.0, std::min(1.0, (t - releaseStart) / envelope.release));
}

double PitchAt(const Recipe::Voice& voice, double t) {
    const double progress = t / voice.durationSeconds;
    double hz = Interpolate(voice.frequency.startHz, voice.frequency.endHz, progress, voice.frequency.curve);
    if (voice.arpeggio) {
        const auto& notes = voice.arpeggio->semitones;
        // Clamped before the cast: with a tiny step the quotient is far past what an integer holds.
        const double last = static_cast<double>(notes.size() - 1);
        const auto step = static_cast<std::size_t>(std::min(t / voice.arpeggio->stepSeconds, last));
        hz *= SemitonesToRatio(notes[step]);
    }
    if (voice.vibrato) {
        hz *= SemitonesToRatio(voice.vibrato->depthSemitones * std::sin(kTwoPi * voice.vibrato->rateHz * t));
    }
    return hz;
}

class OnePoleFilter {
public:
    explicit OnePoleFilter(const Recipe::Filter& filter) : filter_(filter) {}

    // `sample` counts from the voice's start, `progress` runs 0..1 over the voice.
    double Process(double in, std::size_t sample, double progress) {
        // Updating the cutoff every 32 samples (under a millisecond) is inaudible, and the exp and
        // pow behind each update are most of a filtered voice's cost.
        if (sample % kSamplesPerCutoffUpdate == 0) {
            const double cutoff =
                Interpolate(filter_.cutoffHz, filter_.cutoffEndHz, progress, Recipe::Curve::Exponential);
            coefficient_ = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        }
        low_ += coefficient_ * (in - low_);
        return filter_.kind == Recipe::FilterKind::LowPass ? low_ : in - low_;
    }

private:
    static constexpr std::size_t kSamplesPerCutoffUpdate = 32;
    Recipe::Filter filter_;
    double coefficient_ = 0.0;
    double low_ = 0.0;
};

// Plays one voice into `mix`, which already spans the voice's whole length.
void RenderVoice(const Recipe::Voice& voice, NoiseGenerator noise, std::vector<float>& mix) {
    // LoadSoundRecipe guarantees these; a recipe built in code must keep them too.
    assert(voice.durationSeconds > 0.0 && voice.envelope.release <= voice.durationSeconds);
    assert(voice.frequency.startHz > 0.0 && voice.frequency.endHz > 0.0);
    assert(!voice.arpeggio || (!voice.arpeggio->semitones.empty() && voice.arpeggio->stepSeconds > 0.0));
    assert(!voice.filter || (voice.filter->cutoffHz > 0.0 && voice.filter->cutoffEndHz > 0.0));
    const std::size_t first = ToSamples(voice.delaySeconds);
    const std::size_t count = std::min(ToSamples(voice.durationSeconds), mix.size() - first);
    std::optional<OnePoleFilter> filter;
    if (voice.filter) filter.emplace(*voice.filter);
    const bool isNoise = voice.waveform == Recipe::Waveform::Noise;
    double phase = 0.0;
    double heldNoise = noise.NextSigned();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double step = std::min(1.0, PitchAt(voice, t) / kSampleRate);
        double sample = isNoise ? heldNoise : Oscillate(voice.waveform, phase, step);
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (isNoise) heldNoise = noise.NextSigned();
        }
        if (filter) sample = filter->Process(sample, i, t / voice.durationSeconds);
        const double level = voice.gain * EnvelopeLevel(voice.envelope, voice.durationSeconds, t);
        mix[first + i] += static_cast<float>(sample * level);
    }
}

// Folds what sounds past the loop's end over its start with an equal-power crossfade, so the
// last sample leads straight into the first; equal power keeps noise washes from dipping.
void FoldIntoLoop(const Recipe::Loop& loop, std::vector<float>& mix) {
    const std::size_t length = ToSamples(loop.lengthSeconds);
    const std::size_t fade = std::min(ToSamples(loop.crossfadeSeconds), length);
    mix.resize(std::max(mix.size(), length + fade), 0.0f);
    for (std::size_t i = 0; i < fade; ++i) {
        const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade);
        mix[i] = static_cast<float>(mix[i] * std::sin(angle) + mix[length + i] * std::cos(angle));
    }
    mix.resize(length);
}

std::uint64_t VoiceSeed(std::uint64_t synthSeed, std::uint64_t recipeSeed, std::size_t voice) {
    return synthSeed ^ (recipeSeed * 0x9E3779B97F4A7C15ull) ^ (voice * 0xD1B54A32D192ED03ull);
}

double NormalizingGain(const std::vector<float>& mix, double loudnessDb) {
    const double loudness = ShortTermLoudnessDb(mix, SoundClip::kSampleRate);
    if (loudness <= kSilenceDb) return 0.0;
    double peak = 0.0;
    for (const float sample : mix) peak = std::max(peak, std::fabs(static_cast<double>(sample)));
    const double gain = std::pow(10.0, (loudnessDb - loudness) / 20.0);
    const double ceiling = std::pow(10.0, Synthesizer::kPeakCeilingDb / 20.0);
    return std::min(gain, ceiling / peak);
}

}  // namespace

std::vector<float> Synthesizer::Mix(const SoundRecipe& recipe) const {
    double end = 0.0;
    for (const SoundRecipe::Voice& voice : recipe.voices) end = std::max(end, voice.EndSeconds());
    std::vector<float> mix(ToSamples(end), 0.0f);
    for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
        RenderVoice(recipe.voices[i], NoiseGenerator(VoiceSeed(seed_, recipe.seed, i)), mix);
    }
    if (recipe.loop) FoldIntoLoop(*recipe.loop, mix);
    return mix;
}

std::vector<std::int16_t> Synthesizer::Render(const SoundRecipe& recipe) const {
    const std::vector<float> mix = Mix(recipe);
    const double gain = NormalizingGain(mix, recipe.loudnessDb);
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [gain](float sample) {
        const double scaled = std::clamp(sample * gain, -1.0, 1.0) * 32767.0;
        return static_cast<std::int16_t>(std::lround(scaled));
    });
    return samples;
}

std::shared_ptr<const SoundClip> Synthesizer::RenderClip(std::string name, const SoundRecipe& recipe) const {
    return std::make_shared<const SoundClip>(std::move(name), Render(recipe), recipe.loop.has_value());
}

}  // namespace engine
