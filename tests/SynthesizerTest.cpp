/*
 * Renders short sounds from JSON recipes and checks them by measuring the samples, since no stored
 * reference audio is compared. Pitch and brightness are read from how often the signal changes
 * sign, level from the largest sample, and loudness from the engine's own meter. A test usually
 * builds a recipe, renders it with a new Synthesizer and measures slices of the result. Because
 * rendering scales a sound to a loudness target, levels within one sound are compared with each
 * other rather than with fixed values. The last test checks the loudness and peak meters on
 * hand-made samples.
 */
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using engine::ParseSoundRecipe;
using engine::SoundRecipe;
using engine::Synthesizer;
using Samples = std::vector<std::int16_t>;

constexpr int kRate = engine::SoundClip::kSampleRate;

SoundRecipe Recipe(const std::string& json) { return ParseSoundRecipe(json, "test.json"); }

// A single voice with no attack or release, so its level is flat from first sample to last.
SoundRecipe SteadyVoice(const std::string& fields, double seconds = 1.0) {
    // The fragment lands after a comma, so it must hold at least one JSON member and no trailing
    // comma. std::to_string writes 0.2 as 0.200000, which is still a valid JSON number.
    return Recipe(R"({"version": 1, "voices": [{"duration": )" + std::to_string(seconds) +
                  R"(, "envelope": {"attack": 0, "release": 0}, )" + fields + "}]}");
}

// Counts changes between negative and non-negative. Zero counts as non-negative, so silence gives
// 0, and a positive wave that touches zero and rises again adds nothing. Starting at index 1 also
// makes empty and one-sample input give 0.
int ZeroCrossings(std::span<const std::int16_t> samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings;
}

// Crossings per second over [from, to) seconds of the sound.
double CrossingRate(const Samples& samples, double from, double to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = static_cast<std::size_t>(to * kRate);
    // The range must lie inside the sound, because subspan does not check its bounds. A sine
    // crosses twice a cycle, so callers halve the result: 400 Hz over 0.25 s gives about 200
    // crossings, a rate of 800. One crossing missed at an edge shifts that pitch by 2 Hz, or by 5
    // Hz in a 0.1 s slice.
    return ZeroCrossings(std::span(samples).subspan(first, last - first)) / (to - from);
}

// Works in int because the magnitude of -32768 does not fit in 16 bits. Empty input gives 0.
int Peak(std::span<const std::int16_t> samples) {
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(Synthesizer, SameRecipeGivesIdenticalSamplesWhateverWasRenderedBefore) {
    const SoundRecipe noisy = SteadyVoice(R"("wave": "noise", "filter": {"type": "lowpass", "cutoff": 900})");
    const SoundRecipe tone = SteadyVoice(R"("wave": "saw", "frequency": 220)");
    const Synthesizer synth;
    const Samples first = synth.Render(noisy);
    // The result is dropped on purpose: this render is here to disturb any noise or filter state
    // that might carry over into the next one.
    synth.Render(tone);
    EXPECT_EQ(synth.Render(noisy), first);
    EXPECT_EQ(Synthesizer().Render(noisy), first) << "another synthesizer with the same seed";
}

// Changes one seed at a time against the same base. The checks rely on 99 and 2 being different
// from the seeds used when none is given.
TEST(Synthesizer, SeedsChangeTheNoise) {
    SoundRecipe recipe = SteadyVoice(R"("wave": "noise")", 0.2);
    const Samples base = Synthesizer().Render(recipe);
    EXPECT_NE(Synthesizer(99).Render(recipe), base) << "synthesizer seed";
    recipe.seed = 2;
    EXPECT_NE(Synthesizer().Render(recipe), base) << "recipe seed";
}

TEST(Synthesizer, LayeredNoiseVoicesDoNotShareTheirNoise) {
    const SoundRecipe twins = Recipe(R"({"version": 1, "voices": [
        {"wave": "noise", "duration": 0.2, "envelope": {"attack": 0, "release": 0}},
        {"wave": "noise", "duration": 0.2, "envelope": {"attack": 0, "release": 0}, "gain": 0}]})");
    // Swapping the gains leaves only voice 0 audible in one render and only voice 1 in the other.
    // Both voices stay in the list, so neither changes position, and shared noise would make the
    // two renders equal.
    SoundRecipe second_only = twins;
    std::swap(second_only.voices[0].gain, second_only.voices[1].gain);
    EXPECT_NE(Synthesizer().Render(twins), Synthesizer().Render(second_only));
}

TEST(Synthesizer, SineCrossesZeroTwicePerCycle) {
    const Samples samples = Synthesizer().Render(SteadyVoice(R"("wave": "sine", "frequency": 440)"));
    // A length of exactly one second lets the crossing count below be read directly as crossings
    // per second.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate));
    EXPECT_NEAR(ZeroCrossings(samples), 880, 2);
}

struct PitchCase {
    const char* wave;
    double hz;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PitchCase. Without it a failure would print the raw bytes of the struct, including a pointer.
void PrintTo(const PitchCase& pitch, std::ostream* out) { *out << pitch.wave << " " << pitch.hz; }

class SynthesizerWaveform : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthesizerWaveform, PlaysAtTheRequestedPitch) {
    const auto [wave, hz] = GetParam();
    const Samples samples = Synthesizer().Render(
        SteadyVoice(R"("wave": ")" + std::string(wave) + R"(", "frequency": )" + std::to_string(hz)));
    // The margin is 1% plus two crossings for the ends of the sound: 220 ± 4.2 at 110 Hz, 6000 ±
    // 62 at 3000 Hz.
    EXPECT_NEAR(ZeroCrossings(samples), 2 * hz, 0.01 * 2 * hz + 2) << wave;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SynthesizerWaveform,
                         ::testing::Values(PitchCase{"sine", 1000}, PitchCase{"square", 220},
                                           PitchCase{"triangle", 330}, PitchCase{"saw", 110},
                                           PitchCase{"square", 3000}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // cast drops the decimal point: square220 and square3000. Two cases
                             // with the same wave and whole-number pitch would clash.
                             return std::string(info.param.wave) + std::to_string(static_cast<int>(info.param.hz));
                         });

TEST(Synthesizer, SweepRaisesThePitchAlongTheCurve) {
    const Samples linear = Synthesizer().Render(
        SteadyVoice(R"("wave": "sine", "frequency": {"start": 200, "end": 1000, "curve": "linear"})"));
    const Samples exponential = Synthesizer().Render(
        SteadyVoice(R"("wave": "sine", "frequency": {"start": 200, "end": 1000, "curve": "exponential"})"));
    double previous = 0.0;
    // 0.25 is exact in binary, so this runs exactly four times. The linear sweep averages 300,
    // 500, 700 and 900 Hz over the quarters, giving rates near 600, 1000, 1400 and 1800.
    for (double from = 0.0; from < 1.0; from += 0.25) {
        const double rate = CrossingRate(linear, from, from + 0.25);
        EXPECT_GT(rate, previous) << "quarter starting at " << from;
        previous = rate;
    }
    // Halfway through, a linear sweep is at 600 Hz, an exponential one at sqrt(200 * 1000).
    EXPECT_NEAR(CrossingRate(linear, 0.45, 0.55) / 2, 600, 15);
    // The expected value is about 447 Hz, far enough from 600 that the 15 Hz margin tells the two
    // curves apart.
    EXPECT_NEAR(CrossingRate(exponential, 0.45, 0.55) / 2, std::sqrt(200.0 * 1000.0), 15);
}

TEST(Synthesizer, ArpeggioStepsBySemitonesAndHoldsTheLastNote) {
    const Samples samples = Synthesizer().Render(
        SteadyVoice(R"("wave": "sine", "frequency": 400, "arpeggio": {"notes": [0, 12, 7], "step": 0.25})"));
    EXPECT_NEAR(CrossingRate(samples, 0.0, 0.25) / 2, 400, 10);
    EXPECT_NEAR(CrossingRate(samples, 0.25, 0.5) / 2, 800, 10);
    // Seven semitones up is a factor of about 1.498, so roughly 599 Hz. The three notes fill 0.75
    // s, and the last quarter has no note of its own.
    const double fifth = 400 * std::exp2(7.0 / 12.0);
    EXPECT_NEAR(CrossingRate(samples, 0.5, 0.75) / 2, fifth, 10);
    EXPECT_NEAR(CrossingRate(samples, 0.75, 1.0) / 2, fifth, 10);
}

TEST(Synthesizer, ArpeggioWithATinyStepPlaysItsLastNoteThroughout) {
    // The step count past the last note once overflowed the cast to an index.
    const Samples samples = Synthesizer().Render(
        SteadyVoice(R"("wave": "sine", "frequency": 400, "arpeggio": {"notes": [0, 12], "step": 1e-300})"));
    // By the second sample the time divided by the step is already around 1e295, so the octave at
    // 800 Hz covers practically the whole sound.
    EXPECT_NEAR(CrossingRate(samples, 0.0, 1.0) / 2, 800, 10);
}

TEST(Synthesizer, VibratoWobblesThePitchAroundItsCentre) {
    const Samples samples =
        Synthesizer().Render(SteadyVoice(R"("wave": "sine", "frequency": 1000, "vibrato": {"rate": 2, "depth": 2})"));
    // At 2 Hz the pitch is high over the first quarter second and low over the second.
    const double high = CrossingRate(samples, 0.0, 0.25) / 2;
    const double low = CrossingRate(samples, 0.25, 0.5) / 2;
    EXPECT_GT(high, 1050);
    EXPECT_LT(low, 950);
    // One second holds two complete wobbles, so the raised and lowered quarters nearly cancel.
    EXPECT_NEAR(CrossingRate(samples, 0.0, 1.0) / 2, 1000, 20);
}

TEST(Synthesizer, VoiceIsSilentBeforeItsDelayAndAfterItsRelease) {
    const SoundRecipe recipe = Recipe(R"({"version": 1, "voices": [{"wave": "square",
        "frequency": 300, "delay": 0.1, "duration": 0.3,
        "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.1}},
        {"wave": "sine", "frequency": 50, "duration": 0.6, "gain": 0}]})");
    const Samples samples = Synthesizer().Render(recipe);
    // The muted second voice stretches the sound to 0.6 s, which leaves a tail to inspect after
    // the first voice ends at 0.4 s. The assertion also guards the slices below, which are
    // unchecked.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(0.6 * kRate));
    const auto before = std::span(samples).first(static_cast<std::size_t>(0.1 * kRate));
    const auto after = std::span(samples).subspan(static_cast<std::size_t>(0.4 * kRate));
    EXPECT_EQ(Peak(before), 0);
    EXPECT_EQ(Peak(after), 0);
    // The release falls smoothly: its last 5 ms are far quieter than the sustain before it.
    const auto sustain = std::span(samples).subspan(static_cast<std::size_t>(0.2 * kRate), 2205);
    const auto release_end = std::span(samples).subspan(static_cast<std::size_t>(0.395 * kRate), 220);
    // A straight-line release over 0.1 s would still be at 1/20 of the sustain 5 ms before its
    // end, so the factor of 50 demands a fall that flattens out.
    EXPECT_LT(Peak(release_end) * 50, Peak(sustain));
}

TEST(Synthesizer, EnvelopeRisesDecaysAndHoldsSustain) {
    const Samples samples = Synthesizer().Render(Recipe(R"({"version": 1, "voices": [{
        "wave": "square", "frequency": 441, "duration": 1.0,
        "envelope": {"attack": 0.1, "decay": 0.2, "sustain": 0.25, "release": 0.2}}]})"));
    // A square wave sits at its full level in both halves, so the peak of a short slice reads the
    // envelope directly. At 44100 samples a second, 100 samples are one cycle of 441 Hz.
    const auto level_at = [&](double seconds) {
        return Peak(std::span(samples).subspan(static_cast<std::size_t>(seconds * kRate), 100));
    };
    // This slice straddles the end of the attack at 0.1 s, where the envelope is highest. The
    // other levels are fractions of it, because normalizing makes the absolute level depend on the
    // whole sound.
    const int top = level_at(0.099);
    EXPECT_NEAR(level_at(0.05), top / 2, top * 0.05) << "halfway up the attack";
    EXPECT_NEAR(level_at(0.5), top / 4, top * 0.05) << "sustain level";
    EXPECT_NEAR(level_at(0.7), top / 4, top * 0.05) << "still sustaining";
    EXPECT_LT(level_at(0.9), top / 4) << "releasing";
}

TEST(Synthesizer, LowPassDullsNoiseAndHighPassSharpensIt) {
    const Synthesizer synth;
    // Sign changes stand in for brightness. They do not depend on volume, so the loudness scaling
    // of the three sounds does not upset the comparison.
    const int plain = ZeroCrossings(synth.Render(SteadyVoice(R"("wave": "noise")", 0.5)));
    const int low = ZeroCrossings(
        synth.Render(SteadyVoice(R"("wave": "noise", "filter": {"type": "lowpass", "cutoff": 500})", 0.5)));
    const int high = ZeroCrossings(
        synth.Render(SteadyVoice(R"("wave": "noise", "filter": {"type": "highpass", "cutoff": 8000})", 0.5)));
    EXPECT_LT(low * 3, plain) << "a one-pole filter is gentle, but not that gentle";
    EXPECT_GT(high, plain);
}

TEST(Synthesizer, FilterCutoffSweepOpensTheSound) {
    const Samples samples = Synthesizer().Render(
        SteadyVoice(R"("wave": "noise", "filter": {"type": "lowpass", "cutoff": 200, "cutoff_end": 8000})"));
    EXPECT_LT(CrossingRate(samples, 0.0, 0.2) * 3, CrossingRate(samples, 0.8, 1.0));
}

TEST(Synthesizer, NoiseRateSetsHowOftenTheNoiseChanges) {
    const Samples slow = Synthesizer().Render(SteadyVoice(R"("wave": "noise", "frequency": 200)"));
    std::size_t changes = 0;
    // For noise the frequency is the number of new random values a second, held in between.
    // Neighbouring samples therefore differ only at a change, about 200 times here; equal values
    // in a row would lower the count slightly.
    for (std::size_t i = 1; i < slow.size(); ++i) changes += slow[i] != slow[i - 1];
    EXPECT_NEAR(static_cast<double>(changes), 200, 5);
}

TEST(Synthesizer, NormalizesLoudestMomentToTheRecipeTarget) {
    // A triangle peaks about 4.8 dB above its RMS, so even the -12 dB target peaks near -7 dB and
    // the peak ceiling does not interfere.
    for (const double target : {-30.0, -18.0, -12.0}) {
        SoundRecipe recipe = Recipe(R"({"version": 1, "voices": [
            {"wave": "triangle", "frequency": 300, "duration": 0.5, "gain": 0.05},
            {"wave": "sine", "frequency": 500, "delay": 0.5, "duration": 0.5, "gain": 0.01}]})");
        recipe.loudnessDb = target;
        const Samples samples = Synthesizer().Render(recipe);
        EXPECT_NEAR(engine::ShortTermLoudnessDb(samples, kRate), target, 0.1) << target;
    }
}

TEST(Synthesizer, CapsThePeakBelowTheCeilingInsteadOfClipping) {
    // A lone spike has a tiny RMS, so reaching -6 dB loudness would need it far past full scale.
    SoundRecipe spiky = Recipe(R"({"version": 1, "loudness_db": -6, "voices": [
        {"wave": "square", "frequency": 1000, "duration": 0.003, "gain": 1,
         "envelope": {"attack": 0, "release": 0}},
        {"wave": "sine", "frequency": 100, "duration": 0.5, "gain": 0}]})");
    const Samples samples = Synthesizer().Render(spiky);
    // One decibel below full scale: 32767 * 0.891 rounds to 29204. The lower bound further down
    // allows one unit for rounding.
    const int ceiling = static_cast<int>(std::lround(32767 * std::pow(10.0, -1.0 / 20.0)));
    EXPECT_LE(Peak(samples), ceiling);
    EXPECT_GE(Peak(samples), ceiling - 1) << "capped at the ceiling, not below it";
    EXPECT_LT(engine::ShortTermLoudnessDb(samples, kRate), -6.0);
}

TEST(Synthesizer, SilentRecipeStaysSilent) {
    const Samples samples = Synthesizer().Render(SteadyVoice(R"("wave": "sine", "frequency": 100, "gain": 0)"));
    // No finite gain lifts a zero level to a loudness target, so this case must come through
    // scaling with its zeros intact.
    EXPECT_EQ(Peak(samples), 0);
}

TEST(Synthesizer, LoopJoinsItsEndToItsStartWithoutAJump) {
    // 110.25 Hz does not fit a whole number of cycles into the loop, so a plain cut would jump.
    const SoundRecipe looped = Recipe(R"({"version": 1, "loop": {"length": 1.0, "crossfade": 0.1},
        "voices": [{"wave": "sine", "frequency": 110.25, "duration": 1.1,
                    "envelope": {"attack": 0, "release": 0}}]})");
    const Samples samples = Synthesizer().Render(looped);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate));
    int largest_step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // The subtraction is done in int, so steps between opposite extremes cannot overflow.
        largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest_step);

    SoundRecipe cut = looped;
    // The voice lasts 1.1 s, so the plain render still has a sample at kRate - 1. By then the sine
    // is a quarter cycle past a whole number, near its peak, while sample 0 is near zero.
    cut.loop.reset();
    const Samples plain = Synthesizer().Render(cut);
    EXPECT_GT(std::abs(plain[0] - plain[kRate - 1]), 4 * largest_step)
        << "without the loop the seam would jump, so the check above means something";
}

TEST(Synthesizer, ClipCarriesNameLengthAndLoopability) {
    const SoundRecipe looped = Recipe(R"({"version": 1, "loop": {"length": 0.5},
        "voices": [{"wave": "noise", "duration": 0.6}]})");
    const auto clip = Synthesizer().RenderClip("surf", looped);
    EXPECT_EQ(clip->Name(), "surf");
    // The loop length decides the duration, not the 0.6 s voice.
    EXPECT_DOUBLE_EQ(clip->DurationSeconds(), 0.5);
    EXPECT_TRUE(clip->IsLoopable());
    EXPECT_FALSE(Synthesizer().RenderClip("tick", SteadyVoice(R"("wave": "sine", "frequency": 1)"))->IsLoopable());
}

TEST(Loudness, MeasuresTheLoudestWindow) {
    std::vector<float> sine(kRate);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        sine[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * 1000 * i / kRate));
    }
    EXPECT_NEAR(engine::ShortTermLoudnessDb(sine, kRate), -3.01, 0.02) << "full-scale sine";

    std::vector<float> quiet_then_loud(kRate, 0.0f);
    std::fill(quiet_then_loud.begin() + kRate / 2, quiet_then_loud.end(), 0.5f);
    std::fill(quiet_then_loud.begin(), quiet_then_loud.begin() + kRate / 2, 0.05f);
    // Averaging the power of the whole second would give about -9 dB; only a window lying inside
    // the loud half gives -6.02.
    EXPECT_NEAR(engine::ShortTermLoudnessDb(quiet_then_loud, kRate), 20 * std::log10(0.5), 0.01);

    // Shorter than the window: counted as padded with silence, so a quarter-window is 6 dB down.
    const std::vector<float> short_burst(static_cast<std::size_t>(engine::kLoudnessWindowSeconds * kRate / 4), 1.0f);
    EXPECT_NEAR(engine::ShortTermLoudnessDb(short_burst, kRate), -6.02, 0.05);

    // Silence must return the exact constant, since the logarithm of zero is minus infinity.
    EXPECT_EQ(engine::ShortTermLoudnessDb(std::vector<float>(100, 0.0f), kRate), engine::kSilenceDb);
    EXPECT_EQ(engine::PeakDb(std::vector<std::int16_t>{0, 0}), engine::kSilenceDb);
    // The largest magnitude is negative and half of full scale, so a meter that ignored negative
    // samples would pick 100 and fail.
    EXPECT_NEAR(engine::PeakDb(std::vector<std::int16_t>{0, -16384, 100}), -6.02, 0.01);
}

}  // namespace
