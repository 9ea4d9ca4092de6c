/*
 * Mixes one current track and up to two leaving ones into 16-bit audio, one output frame at a
 * time. Play moves the decks around and the setters only store targets; Run then steps every ramp
 * and deck per frame, so levels change at the same pace whatever the buffer size. Mix and Advance
 * share Run, Advance passing no buffer, which keeps silent timing equal to audible timing. One
 * mutex guards the state: the public calls that touch it take the lock, and Run and StepLevels
 * rely on it being held already.
 */
#include "engine/audio/MusicMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

double MoveToward(double value, double target, double step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

// Equal power: two unrelated tracks crossfading keep the music's loudness even across the change.
double MusicMixer::Deck::Gain() const { return std::sin(0.5 * std::numbers::pi * level); }

// Position counts the loop's own frames, so `step` also resamples: at 44100 Hz output the step is
// 0.5, and position 10.5 gives the average of samples 10 and 11. A loop without samples returns 0
// but still moves its level and position.
float MusicMixer::Deck::Next(double step, double fadeStep) {
    level = std::clamp(level + direction * fadeStep, 0.0, 1.0);
    const std::size_t frames = loop->FrameCount();
    const auto samples = loop->Samples();
    float sample = 0.0f;
    if (!samples.empty()) {
        const auto at = static_cast<std::size_t>(position);
        const double between = position - static_cast<double>(at);
        const double a = samples[at];
        const double b = samples[at + 1 == frames ? 0 : at + 1];  // the end leads into the start
        sample = static_cast<float>((a + (b - a) * between) * Gain());
    }
    position += step;
    // One subtraction brings the position back into the loop as long as the step is no longer than
    // the loop itself; the remainder is kept, so the repeat does not drift.
    if (position >= static_cast<double>(frames)) position -= static_cast<double>(frames);
    return sample;
}

// The clamp to 1 keeps the division defined. loopStep_ reads outputRate_, so outputRate_ has to
// stay declared before it.
MusicMixer::MusicMixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)), loopStep_(static_cast<double>(MusicLoop::kSampleRate) / outputRate_) {}

void MusicMixer::Play(std::shared_ptr<const MusicLoop> loop) {
    std::lock_guard lock(mutex_);
    // A loop without frames has nothing to read or wrap around, so it is treated as null.
    if (loop && loop->FrameCount() == 0) loop = nullptr;
    // Tracks match by name, not by pointer: another object with the playing track's name is
    // dropped and the old one plays on.
    const auto same = [&](const Deck& deck) { return deck.loop && loop && deck.loop->Name() == loop->Name(); };
    if (same(current_)) {
        current_.direction = 1.0;
        return;
    }
    const auto returning = std::find_if(leaving_.begin(), leaving_.end(), same);
    Deck next = Deck{loop, 0.0, 0.0, 0.0};
    if (returning != leaving_.end()) {
        next = *returning;
        // Emptying this place first guarantees a free one below for the outgoing track, so a swap
        // back and forth cuts nothing off. The copy in `next` keeps its level and position.
        returning->loop = nullptr;
    }
    if (current_.loop) {
        // With every place taken, the quietest track leaving is cut off: at most a few frames'
        // worth of a track that has all but faded.
        auto place = std::find_if(leaving_.begin(), leaving_.end(), [](const Deck& deck) { return !deck.loop; });
        if (place == leaving_.end())
            place = std::min_element(leaving_.begin(), leaving_.end(),
                                     [](const Deck& a, const Deck& b) { return a.level < b.level; });
        *place = current_;
        place->direction = -1.0;
    }
    current_ = next;
    current_.direction = 1.0;
}

void MusicMixer::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Written as `>=` so that a NaN, which fails every comparison, takes the 0 branch.
    volumeTarget_ = volume >= 0.0f ? std::min(static_cast<double>(volume), 1.0) : 0.0;
}

void MusicMixer::SetDucked(bool ducked) {
    std::lock_guard lock(mutex_);
    ducked_ = ducked;
}

void MusicMixer::SetHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
}

void MusicMixer::StepLevels() {
    const double rate = outputRate_;
    static const double kDucked = std::pow(10.0, kDuckDb / 20.0);
    if (ducked_) {
        // The step is the whole distance divided by the ramp's frames. At 48000 Hz the way down
        // from 1 to about 0.501 takes 3840 frames and the way back 28800.
        duck_ = std::max(kDucked, duck_ - (1.0 - kDucked) / (kDuckAttackSeconds * rate));
    } else {
        duck_ = std::min(1.0, duck_ + (1.0 - kDucked) / (kDuckReleaseSeconds * rate));
    }
    hold_ = MoveToward(hold_, held_ ? 0.0 : 1.0, 1.0 / (kHoldFadeSeconds * rate));
    volume_ = MoveToward(volume_, volumeTarget_, 1.0 / (kVolumeRampSeconds * rate));
}

void MusicMixer::Run(std::int16_t* interleaved, std::size_t frames, int channels) {
    const double fadeStep = 1.0 / (kCrossfadeSeconds * outputRate_);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Levels step even while the music is held, so volume and duck settle in the meantime.
        // MoveToward lands exactly on its target, which makes the comparison with 0.0 below
        // reliable.
        StepLevels();
        // Held and faded out, the music waits where it is, neither moving on nor fading.
        if (held_ && hold_ == 0.0) continue;
        double sample = 0.0;
        if (current_.loop) sample += current_.Next(loopStep_, fadeStep);
        for (Deck& deck : leaving_) {
            if (!deck.loop) continue;
            sample += deck.Next(loopStep_, fadeStep);
            // The clamp in Next makes a finished fade exactly 0. Resetting the deck frees the
            // place and lets go of its share of the loop.
            if (deck.level == 0.0) deck = Deck{};
        }
        if (!interleaved) continue;
        const double scaled = sample * duck_ * hold_ * volume_;
        for (int channel = 0; channel < channels; ++channel) {
            std::int16_t& out = interleaved[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
            out = static_cast<std::int16_t>(std::clamp(std::lround(out + scaled), -32768L, 32767L));
        }
    }
}

void MusicMixer::Mix(std::int16_t* interleaved, std::size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    Run(interleaved, frames, std::max(channels, 1));
}

void MusicMixer::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    const double frames = seconds * outputRate_ + advanceRemainder_;
    const double whole = std::floor(frames);
    // The fraction of a frame is carried over, so many short calls add up correctly: 0.0001 s at
    // 44100 Hz is 4.41 frames, of which 4 run now and 0.41 waits.
    advanceRemainder_ = frames - whole;
    Run(nullptr, static_cast<std::size_t>(whole), 1);
}

MusicMixer::State MusicMixer::Snapshot() const {
    std::lock_guard lock(mutex_);
    State state;
    if (current_.loop) {
        state.current = current_.loop->Name();
        state.currentGain = current_.Gain();
        state.positionSeconds = current_.position / MusicLoop::kSampleRate;
    }
    for (const Deck& deck : leaving_) {
        if (!deck.loop || deck.Gain() < state.leavingGain) continue;
        state.leaving = deck.loop->Name();
        state.leavingGain = deck.Gain();
    }
    state.duckGain = duck_;
    state.holdGain = hold_;
    state.volume = volume_;
    return state;
}

}  // namespace engine
