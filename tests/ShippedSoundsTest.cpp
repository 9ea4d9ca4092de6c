/*
 * Renders the shipped sound effects and measures their length, looping, peak, loudness, ending and
 * rough pitch. The rows of one table drive the parameterised tests, which fetch their clip by the
 * row's name; the plain tests check the list of names and the character of a few clips. They all
 * share one library, loaded on first use.
 */
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesizer.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using engine::SoundClip;
using engine::SoundLibrary;

constexpr int kRate = SoundClip::kSampleRate;

// Loaded inside the first test that asks, so a recipe that fails to load shows as that test's
// failure instead of ending the program before any test runs.
const SoundLibrary& Shipped() {
    static const SoundLibrary library =
        SoundLibrary::LoadFolder(engine::ContentFolder(testing_support::ShippedContent()), "sounds");
    return library;
}

struct ShippedSound {
    const char* name;
    double min_seconds;
    double max_seconds;
    bool loops;
};

// What the art direction asks of each effect's length; loops are the ambient layers.
const ShippedSound kShippedSounds[] = {
    {"jump", 0.08, 0.4, false},        {"gem", 0.2, 0.8, false},          {"trinket", 0.1, 0.5, false},
    {"hit", 0.1, 0.5, false},          {"win", 1.0, 1.5, false},          {"splash", 0.4, 1.2, false},
    {"shark", 0.5, 2.0, false},        {"explosion_1", 0.6, 2.0, false},  {"explosion_2", 0.4, 2.0, false},
    {"explosion_3", 0.6, 2.0, false},  {"explosion_4", 0.4, 2.0, false},  {"magnet", 0.8, 1.2, true},
    {"wave", 1.5, 2.5, true},          {"click", 0.01, 0.1, false},       {"gameover", 1.0, 3.0, false},
    {"dogboy_spawn", 0.2, 0.8, false}, {"dogboy_kill", 0.15, 0.6, false},
};

TEST(ShippedSounds, FolderHoldsExactlyTheGamesEffects) {
    std::vector<std::string> expected;
    for (const ShippedSound& sound : kShippedSounds) expected.emplace_back(sound.name);
    std::sort(expected.begin(), expected.end());
    // Equality works both ways: a file without a row fails, and so does a row without a file.
    EXPECT_EQ(Shipped().Names(), expected);
}

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShippedSound; without it a failure prints the row as raw bytes.
void PrintTo(const ShippedSound& sound, std::ostream* out) { *out << sound.name; }

class ShippedSoundTest : public ::testing::TestWithParam<ShippedSound> {
protected:
    std::shared_ptr<const SoundClip> Clip() const { return Shipped().Clip(GetParam().name); }
};

TEST_P(ShippedSoundTest, HasASensibleLengthAndLoopsOnlyIfAmbient) {
    const auto clip = Clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->DurationSeconds(), GetParam().min_seconds);
    EXPECT_LE(clip->DurationSeconds(), GetParam().max_seconds);
    EXPECT_EQ(clip->IsLoopable(), GetParam().loops);
}

TEST_P(ShippedSoundTest, PeaksUnderTheCeilingAndReachesItsLoudness) {
    const auto clip = Clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_LE(engine::PeakDb(clip->Samples()), engine::Synthesizer::kPeakCeilingDb + 0.001);
    const double target = Shipped().Recipe(GetParam().name)->loudnessDb;
    EXPECT_NEAR(engine::ShortTermLoudnessDb(clip->Samples(), kRate), target, 0.05)
        << "a sound held back by the peak ceiling would be quieter than the others asked for";
}

TEST_P(ShippedSoundTest, OneShotsEndInSilenceAndLoopsWrapSmoothly) {
    const auto clip = Clip();
    ASSERT_NE(clip, nullptr);
    const auto samples = clip->Samples();
    // At 44100 samples a second this is 88 samples (88.2 cut down); last() needs a clip at least
    // that long.
    const auto tail = samples.last(static_cast<std::size_t>(0.002 * kRate));
    int tail_peak = 0;
    // Taken as int because the magnitude of -32768 does not fit in 16 bits.
    for (const std::int16_t s : tail) tail_peak = std::max(tail_peak, std::abs(static_cast<int>(s)));
    if (!GetParam().loops) {
        EXPECT_LT(tail_peak, 100) << "an effect that stops on a loud sample clicks";
        return;
    }
    int largest_step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    }
    // A loop's seam is the step from its last sample back to its first. It may be no larger than
    // the largest step inside the clip: with 900 as that step, an end at 200 and a start at -500
    // pass, being 700 apart.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest_step);
}

INSTANTIATE_TEST_SUITE_P(Effects, ShippedSoundTest, ::testing::ValuesIn(kShippedSounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero crossings per second of one stretch: a rough pitch for tonal sounds.
double CrossingRate(const SoundClip& clip, double from, double to) {
    const auto samples = clip.Samples();
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = static_cast<std::size_t>(to * kRate);
    int crossings = 0;
    // Starts one past first because each sample is compared with the one before it. The indexing
    // is unchecked, so the stretch must lie within the clip.
    for (std::size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive. A steady tone crosses twice a period, so 880 Hz gives about
        // 1760 crossings a second.
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings / (to - from);
}

TEST(ShippedSounds, JumpRisesAndGameOverFalls) {
    const auto jump = Shipped().Clip("jump");
    EXPECT_GT(CrossingRate(*jump, 0.09, 0.13), 1.5 * CrossingRate(*jump, 0.0, 0.04));
    const auto gameover = Shipped().Clip("gameover");
    EXPECT_LT(CrossingRate(*gameover, 1.5, 1.9), CrossingRate(*gameover, 0.05, 0.25));
}

TEST(ShippedSounds, TrinketIsASofterShorterChimeThanTheGem) {
    const auto gem = Shipped().Clip("gem");
    const auto trinket = Shipped().Clip("trinket");
    EXPECT_LT(trinket->DurationSeconds(), gem->DurationSeconds());
    EXPECT_LT(engine::ShortTermLoudnessDb(trinket->Samples(), kRate),
              engine::ShortTermLoudnessDb(gem->Samples(), kRate) - 3.0);
}

TEST(ShippedSounds, HitAndSharkSitLowAndTheGemSitsHigh) {
    const double hit = CrossingRate(*Shipped().Clip("hit"), 0.0, 0.1);
    const double shark = CrossingRate(*Shipped().Clip("shark"), 0.2, 0.8);
    const double gem = CrossingRate(*Shipped().Clip("gem"), 0.0, 0.15);
    // By two crossings a period, below 1000 means roughly under 500 Hz, and above 2000 roughly
    // over 1000 Hz.
    EXPECT_LT(hit, 1000);
    EXPECT_LT(shark, 1000);
    EXPECT_GT(gem, 2000);
}

}  // namespace
