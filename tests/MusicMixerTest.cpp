/*
 * Plays constant or triangular loops through a MusicMixer with no audio device and checks both the
 * samples it writes and the state it reports. Play, SetDucked, SetHeld and SetVolume request a
 * change; time then passes either through Advance, which yields no samples, or through Mix, which
 * adds music to a buffer. Since the constant loops have no movement of their own, a difference
 * between neighbouring samples comes from a changing gain, and LargestStep turns that into a test
 * for clicks. Tests built on PlayingMixer begin with track "a" already past its fade-in.
 */
#include "engine/audio/MusicMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

using engine::MusicLoop;
using engine::MusicMixer;

// The mixer runs at the loops' own rate here, so a loop's frame is an output frame.
constexpr int kRate = MusicLoop::kSampleRate;
// About half of full scale, so it can be negated for a second track, and adding it to a loud
// sample such as 30000 goes past the 16-bit limit.
constexpr std::int16_t kLevel = 16000;

// Each call builds a new loop object, even for a name used before. At the default four seconds the
// loop holds 4 * kRate equal samples.
std::shared_ptr<const MusicLoop> Steady(const char* name, std::int16_t level = kLevel, double seconds = 4.0) {
    return std::make_shared<const MusicLoop>(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), level));
}

// Rounds to the nearest frame, so a product that lands just under a whole number does not lose
// one.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Mixes `seconds` of mono music into silence and returns it.
std::vector<std::int16_t> Mixed(MusicMixer& mixer, double seconds) {
    std::vector<std::int16_t> out(Frames(seconds), 0);
    // With one channel the buffer's size is also its frame count.
    mixer.Mix(out.data(), out.size(), 1);
    return out;
}

// The subtraction is done in int, so even a swing from -32768 to 32767 does not overflow. Fewer
// than two samples give 0.
int LargestStep(const std::vector<std::int16_t>& samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

// A mixer already playing `loop` at full level.
struct PlayingMixer : ::testing::Test {
    MusicMixer mixer{kRate};
    void SetUp() override {
        mixer.Play(Steady("a"));
        // The extra hundredth of a second carries the fade past its end, so the gain can be
        // compared with exactly 1. If that check fails, the test body is not run.
        mixer.Advance(MusicMixer::kCrossfadeSeconds + 0.01);
        ASSERT_DOUBLE_EQ(mixer.Snapshot().currentGain, 1.0);
    }
};

TEST(MusicMixer, AFirstTrackFadesInSmoothlyFromSilence) {
    MusicMixer mixer(kRate);
    EXPECT_EQ(Mixed(mixer, 0.1), std::vector<std::int16_t>(Frames(0.1), 0)) << "nothing plays before a track";
    mixer.Play(Steady("a"));
    const auto fade = Mixed(mixer, MusicMixer::kCrossfadeSeconds);
    EXPECT_LT(std::abs(fade.front()), 100);
    // Starting at full level at once would show up here as a step of 16000.
    EXPECT_LE(LargestStep(fade), 50) << "no step on the way up";
    EXPECT_NEAR(Mixed(mixer, 0.1).back(), kLevel, 2);
}

TEST_F(PlayingMixer, AnotherTrackCrossfadesAndTheOldOneIsGoneAfterwards) {
    // The opposite sign tells the tracks apart in the mixed signal: it ends near -16000 only if
    // "a" no longer contributes.
    mixer.Play(Steady("b", -kLevel));
    mixer.Advance(MusicMixer::kCrossfadeSeconds / 2);
    auto state = mixer.Snapshot();
    EXPECT_EQ(state.current, "b");
    EXPECT_EQ(state.leaving, "a");
    // Each gain is about 0.707, and the squares, 0.5 and 0.5, add up to 1, so the combined power
    // stays level.
    EXPECT_NEAR(state.currentGain, std::sqrt(0.5), 0.01) << "equal power halfway";
    EXPECT_NEAR(state.leavingGain, std::sqrt(0.5), 0.01);
    EXPECT_NEAR(state.positionSeconds, MusicMixer::kCrossfadeSeconds / 2, 0.01) << "the new track starts at its top";

    const auto rest = Mixed(mixer, MusicMixer::kCrossfadeSeconds / 2 + 0.01);
    EXPECT_LE(LargestStep(rest), 60);
    EXPECT_NEAR(rest.back(), -kLevel, 2);
    state = mixer.Snapshot();
    EXPECT_EQ(state.leaving, "");
    EXPECT_DOUBLE_EQ(state.currentGain, 1.0);
}

TEST_F(PlayingMixer, TheTrackAlreadyPlayingCarriesOnWhereItIs) {
    mixer.Advance(1.0);
    const double before = mixer.Snapshot().positionSeconds;
    mixer.Play(Steady("a"));  // a scene of the same stage asks again, with a loop of its own
    const auto state = mixer.Snapshot();
    EXPECT_EQ(state.current, "a");
    // No time passes between the two snapshots, so a restart or a new fade would show as a changed
    // position or gain.
    EXPECT_DOUBLE_EQ(state.positionSeconds, before);
    EXPECT_DOUBLE_EQ(state.currentGain, 1.0);
    EXPECT_EQ(state.leaving, "");
}

TEST_F(PlayingMixer, TheTrackFadingOutComesBackFromWhereItIsWhenAskedForAgain) {
    mixer.Play(Steady("b"));
    mixer.Advance(0.5);
    const double leftAt = mixer.Snapshot().positionSeconds;  // b's place; a's is further on
    mixer.Play(Steady("a"));
    const auto state = mixer.Snapshot();
    EXPECT_EQ(state.current, "a");
    EXPECT_EQ(state.leaving, "b");
    EXPECT_GT(state.positionSeconds, leftAt) << "a did not start again from the top";
    // Half a second into its fade-out "a" is still above half gain, and it must turn back from
    // there.
    EXPECT_GT(state.currentGain, 0.5) << "and did not drop to silence first";
}

// "a" is still audible when "c" arrives. Dropping it to make room for "b" as the leaving track
// would remove its share of the signal within one sample, which the step limit catches.
TEST_F(PlayingMixer, AThirdTrackDuringACrossfadeStillFadesEveryOneOut) {
    mixer.Play(Steady("b"));
    mixer.Advance(0.5);
    mixer.Play(Steady("c"));
    const auto change = Mixed(mixer, MusicMixer::kCrossfadeSeconds + 0.01);
    EXPECT_LE(LargestStep(change), 60) << "nothing cut off";
    const auto state = mixer.Snapshot();
    EXPECT_EQ(state.current, "c");
    EXPECT_EQ(state.leaving, "");
}

TEST_F(PlayingMixer, DucksUnderEffectsAndComesBackUpSmoothly) {
    mixer.SetDucked(true);
    const auto down = Mixed(mixer, MusicMixer::kDuckAttackSeconds + 0.01);
    // Turns decibels into an amplitude factor: -20 dB, for example, would be 0.1.
    const double ducked = std::pow(10.0, MusicMixer::kDuckDb / 20.0);
    EXPECT_NEAR(down.back(), kLevel * ducked, 2);
    EXPECT_LE(LargestStep(down), 10) << "the duck is a ramp, not a step";

    mixer.SetDucked(false);
    const auto halfway = Mixed(mixer, MusicMixer::kDuckReleaseSeconds / 2);
    EXPECT_GT(halfway.back(), kLevel * ducked + 100);
    EXPECT_LT(halfway.back(), kLevel - 100) << "coming back takes its time";
    const auto up = Mixed(mixer, MusicMixer::kDuckReleaseSeconds / 2 + 0.01);
    EXPECT_NEAR(up.back(), kLevel, 2);
    EXPECT_LE(std::max(LargestStep(halfway), LargestStep(up)), 10);
}

TEST_F(PlayingMixer, AHoldFadesOutAndKeepsThePlaceUntilLetGo) {
    mixer.SetHeld(true);
    const auto fading = Mixed(mixer, MusicMixer::kHoldFadeSeconds + 0.01);
    EXPECT_EQ(fading.back(), 0);
    EXPECT_LE(LargestStep(fading), 60);
    const double heldAt = mixer.Snapshot().positionSeconds;

    EXPECT_EQ(Mixed(mixer, 2.0), std::vector<std::int16_t>(Frames(2.0), 0)) << "silent while held";
    EXPECT_DOUBLE_EQ(mixer.Snapshot().positionSeconds, heldAt) << "and standing still";

    mixer.SetHeld(false);
    const auto back = Mixed(mixer, MusicMixer::kHoldFadeSeconds + 0.01);
    EXPECT_LE(LargestStep(back), 60);
    EXPECT_NEAR(back.back(), kLevel, 2);
    // The position moves again from the moment of release, so the fade back in counts towards it.
    EXPECT_NEAR(mixer.Snapshot().positionSeconds, heldAt + MusicMixer::kHoldFadeSeconds + 0.01, 0.001);
}

TEST_F(PlayingMixer, VolumeScalesTheMusicAndIsClampedToAUnitRange) {
    struct Case {
        float asked;
        double level;
    };
    // The cases run on one mixer, each ramping from the level before it. The closing 1.0 shows
    // that the NaN, taken as 0, does not stay behind in the gain.
    for (const Case c : {Case{0.25f, 0.25}, Case{3.0f, 1.0}, Case{-1.0f, 0.0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0}, Case{1.0f, 1.0}}) {
        mixer.SetVolume(c.asked);
        const auto out = Mixed(mixer, MusicMixer::kVolumeRampSeconds + 0.01);
        EXPECT_NEAR(out.back(), kLevel * c.level, 2) << "asked for " << c.asked;
        EXPECT_LE(LargestStep(out), 20) << "asked for " << c.asked;
    }
}

TEST_F(PlayingMixer, AddsTheSameSignalToEveryChannelWithoutWrappingPastFullScale) {
    std::vector<std::int16_t> stereo{30000, -30000, 100, 200};
    // The count is in frames: two frames of two channels cover the four samples. The first sums to
    // 46000 and is held at 32767, the second to -14000.
    mixer.Mix(stereo.data(), 2, 2);
    EXPECT_EQ(stereo[0], 32767) << "saturates";
    EXPECT_EQ(stereo[1], -30000 + kLevel);
    EXPECT_EQ(stereo[2], 100 + kLevel);
    EXPECT_EQ(stereo[3], 200 + kLevel);
}

TEST(MusicMixer, ALoopReadAcrossItsEndLeadsStraightIntoItsStart) {
    // A triangle that climbs through the first half of the loop and falls back to its start,
    // played at twice its rate: every frame, the one read between the last sample and the first
    // too, lies half a step from the one before.
    std::vector<std::int16_t> triangle(1000);
    // Rises by 20 a sample to 10000 at index 500 and falls to 20 at index 999, one step above the
    // 0 it starts from.
    for (std::size_t i = 0; i < triangle.size(); ++i)
        triangle[i] = static_cast<std::int16_t>(20 * (i < 500 ? i : triangle.size() - i));
    // At twice the loop's rate each output frame moves half a sample, a change of 10; the limit of
    // 11 leaves 1 for rounding. The 8000 frames cover 4000 loop samples, so the seam is crossed
    // several times.
    MusicMixer mixer(2 * kRate);
    mixer.Play(std::make_shared<const MusicLoop>("triangle", triangle));
    mixer.Advance(MusicMixer::kCrossfadeSeconds + 0.01);
    std::vector<std::int16_t> out(8000, 0);
    mixer.Mix(out.data(), out.size(), 1);
    for (std::size_t i = 1; i < out.size(); ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 1]), 11) << "a jump at frame " << i << ": " << out[i - 1] << " to "
                                                     << out[i];
}

TEST(MusicMixer, AStandInIsTimedLikeTheRealTrackButSilent) {
    MusicMixer mixer(kRate);
    mixer.Play(std::make_shared<const MusicLoop>(MusicLoop::StandIn("quiet", Frames(4.0))));
    EXPECT_EQ(Mixed(mixer, 2.5), std::vector<std::int16_t>(Frames(2.5), 0));
    EXPECT_EQ(mixer.Snapshot().current, "quiet");
    EXPECT_NEAR(mixer.Snapshot().positionSeconds, 2.5, 0.001);
    mixer.Advance(2.0);
    // 2.5 s mixed and 2 s advanced make 4.5 s, which is 0.5 s into the second pass of a
    // four-second loop.
    EXPECT_NEAR(mixer.Snapshot().positionSeconds, 0.5, 0.001) << "round the loop";
}

}  // namespace
