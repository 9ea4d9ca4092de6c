#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ChannelTable.h"

#include <string>
#include <vector>

namespace engine {

/// An audio back end that makes no sound: for headless runs, tests, and machines without an
/// audio device. It keeps the same play state a real back end would, on a clock moved by
/// Advance, and records every Play, one-shot and Stop so tests can check what sounded.
class SilentAudioBackend final : public AudioBackend {
public:
    enum class EventKind { Play, OneShot, Stop };

    /// One recorded request. `clip` is the clip played, or for Stop the channel's current clip
    /// ("" when it never had one); `channel` is the default handle for unowned one-shots.
    struct Event {
        EventKind kind = EventKind::Play;
        std::string clip;
        ChannelHandle channel;
        /// The clock (Now) when it happened.
        double seconds = 0.0;

        friend bool operator==(const Event&, const Event&) = default;
    };

    ChannelHandle OpenChannel() override;
    void CloseChannel(ChannelHandle channel) override;
    void Play(ChannelHandle channel, std::shared_ptr<const SoundClip> clip) override;
    void PlayOneShot(ChannelHandle channel, std::shared_ptr<const SoundClip> clip, float volumeScale = 1.0f) override;
    void Stop(ChannelHandle channel) override;
    bool IsPlaying(ChannelHandle channel) const override;
    void SetVolume(ChannelHandle channel, float volume) override;
    void SetLooping(ChannelHandle channel, bool looping) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume_; }
    void SetEffectsVolume(float volume) override;
    float EffectsVolume() const override { return effectsVolume_; }
    bool EffectsSounding() const override;
    void HoldLoops(bool held) override { loopsHeld_ = held; }
    bool LoopsHeld() const override { return loopsHeld_; }
    /// Whether the channel's clip is a loop that sounds now: playing and not held.
    bool IsSounding(ChannelHandle channel) const;

    /// Moves the clock on by `seconds` (>= 0); clips whose duration has passed stop playing.
    void Advance(double seconds);
    /// Seconds the clock has been advanced in total.
    double Now() const { return now_; }

    /// Every recorded request since construction or the last ClearEvents, oldest first.
    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    /// The channel's current clip (null when none, or the channel is not open).
    std::shared_ptr<const SoundClip> CurrentClip(ChannelHandle channel) const;
    /// The channel's volume (0 when it is not open).
    float Volume(ChannelHandle channel) const;
    /// Whether the channel is set to loop (false when it is not open).
    bool IsLooping(ChannelHandle channel) const;

private:
    struct Channel {
        std::shared_ptr<const SoundClip> clip;
        float volume = 1.0f;
        bool looping = false;
        bool playing = false;
        bool playingLooped = false;
        double startedAt = 0.0;
    };

    void Record(EventKind kind, std::string clip, ChannelHandle channel);

    ChannelTable<Channel> channels_;
    std::vector<Event> events_;
    double now_ = 0.0;
    std::vector<double> oneShotEnds_;  // when each one-shot still sounding falls silent
    float masterVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool loopsHeld_ = false;
};

}  // namespace engine
