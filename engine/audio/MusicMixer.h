#pragma once

#include "engine/audio/MusicLoop.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

/// The music channel: one loop playing, and the one it is crossfading away from, mixed into the
/// device's stream under a volume, a duck (a few dB down while effects sound) and a hold (a
/// paused game or a hidden window: the music fades out and waits where it is). Every change of
/// level is a ramp, so nothing the game asks for clicks. Commands come from the game's thread
/// and Mix runs on the audio device's; both may run at once.
class MusicMixer {
public:
    /// How long a change of track takes: the old one fades out while the new one fades in.
    static constexpr double kCrossfadeSeconds = 1.5;
    /// How long the music takes to fade out when held and back in when let go.
    static constexpr double kHoldFadeSeconds = 0.3;
    /// How far the music goes down under effects, in dB.
    static constexpr double kDuckDb = -6.0;
    /// How quickly the music gets out of an effect's way, and how slowly it comes back.
    static constexpr double kDuckAttackSeconds = 0.08;
    static constexpr double kDuckReleaseSeconds = 0.6;
    /// How long a change of volume takes (a slider dragged does not crackle).
    static constexpr double kVolumeRampSeconds = 0.05;

    /// What is playing, for tests and the benchmark. Gains are in [0, 1].
    struct State {
        std::string current;  // "" when nothing plays
        std::string leaving;  // the loudest track fading out, "" when none
        double currentGain = 0.0;
        double leavingGain = 0.0;
        double duckGain = 1.0;
        double holdGain = 1.0;
        double volume = 1.0;
        /// Where the current track is, in seconds from its start.
        double positionSeconds = 0.0;
    };

    /// `outputRate` is the device's frame rate (> 0).
    explicit MusicMixer(int outputRate);
    MusicMixer(const MusicMixer&) = delete;
    MusicMixer& operator=(const MusicMixer&) = delete;

    /// Crossfades to `loop` from its start. A loop of the name already playing carries on where
    /// it is; the one fading out comes back from where it is. Null fades the music out.
    void Play(std::shared_ptr<const MusicLoop> loop);
    /// Sets the music's volume in [0, 1] (clamped; not a number counts as 0), ramped.
    void SetVolume(float volume);
    /// Lowers the music by kDuckDb (true) or lets it back up (false).
    void SetDucked(bool ducked);
    /// Fades the music out and holds its place (true), or fades it back in from there (false).
    void SetHeld(bool held);

    /// Adds `frames` frames of music to `interleaved` signed 16-bit audio of `channels` channels
    /// (the same mono signal on each), saturating at full scale.
    void Mix(std::int16_t* interleaved, std::size_t frames, int channels);
    /// Moves on by `seconds` exactly as Mix would, producing nothing: a silent run's music.
    void Advance(double seconds);

    State Snapshot() const;
    int OutputRate() const { return outputRate_; }

private:
    struct Deck {
        std::shared_ptr<const MusicLoop> loop;
        double position = 0.0;  // in the loop's frames
        double level = 0.0;     // crossfade progress in [0, 1]
        double direction = 0.0; // +1 fading in, -1 fading out, 0 resting

        double Gain() const;
        float Next(double step, double fadeStep);
    };

    void Run(std::int16_t* interleaved, std::size_t frames, int channels);
    void StepLevels();

    const int outputRate_;
    const double loopStep_;  // loop frames per output frame
    mutable std::mutex mutex_;
    Deck current_;
    std::array<Deck, 2> leaving_;  // the tracks fading out
    double volumeTarget_ = 1.0;
    double volume_ = 1.0;
    bool ducked_ = false;
    double duck_ = 1.0;
    bool held_ = false;
    double hold_ = 1.0;
    double advanceRemainder_ = 0.0;
};

}  // namespace engine
