#pragma once

#include "engine/audio/ChannelHandle.h"
#include "engine/audio/SoundClip.h"

#include <memory>
#include <string_view>

namespace engine {

/// Where sound goes: a set of channels, each with one current clip, plus one-shots laid over
/// everything. A sound source (a SoundPlayer) owns one channel for its whole life.
/// Misuse that the game can survive (an unknown handle, a null clip, a volume outside [0, 1])
/// logs a line saying what to fix and otherwise does nothing, or clamps.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A new channel: no clip, volume 1, not looping.
    virtual ChannelHandle OpenChannel() = 0;

    /// Stops the channel and forgets it; one-shots it started play on to their end.
    virtual void CloseChannel(ChannelHandle channel) = 0;

    /// Makes `clip` the channel's current clip and plays it from the start, cutting off what the
    /// channel was playing. It repeats until stopped when the channel is set to loop.
    virtual void Play(ChannelHandle channel, std::shared_ptr<const SoundClip> clip) = 0;

    /// Plays `clip` once over everything else, at the channel's volume times `volumeScale`. The
    /// channel's current clip, and whether it is playing, are untouched. With the default handle
    /// the one-shot belongs to no channel and plays at `volumeScale` (menu clicks).
    virtual void PlayOneShot(ChannelHandle channel, std::shared_ptr<const SoundClip> clip,
                             float volumeScale = 1.0f) = 0;

    /// Silences the channel's current clip; its one-shots play on.
    virtual void Stop(ChannelHandle channel) = 0;

    /// Whether the channel's current clip is sounding: from Play until the clip ends, or until
    /// Stop when looping. One-shots do not count.
    virtual bool IsPlaying(ChannelHandle channel) const = 0;

    /// Sets the channel's volume in [0, 1], at once for its current clip and for later one-shots.
    virtual void SetVolume(ChannelHandle channel, float volume) = 0;

    /// Whether the channel's clip repeats. Takes effect at the channel's next Play, so set it
    /// before playing.
    virtual void SetLooping(ChannelHandle channel, bool looping) = 0;

    /// Scales everything that plays, at once, by `volume` in [0, 1].
    virtual void SetMasterVolume(float volume) = 0;

    /// The master volume last set, 1 at first.
    virtual float MasterVolume() const = 0;

    /// Scales every effect (every channel's clips and every one-shot) by `volume` in [0, 1], at
    /// once for what is sounding; the player's effects volume. Music is not an effect.
    virtual void SetEffectsVolume(float volume) = 0;
    /// The effects volume last set, 1 at first.
    virtual float EffectsVolume() const = 0;

    /// Whether an effect that plays once is sounding now: a one-shot, or a channel's clip that
    /// does not loop. Looping clips (a hum, waves) do not count. The music ducks under these.
    virtual bool EffectsSounding() const = 0;

    /// Holds every looping clip where it is (true) or lets them go on (false); a loop started
    /// while held waits too. Clips that play once and one-shots are not held. A held loop still
    /// counts as playing.
    virtual void HoldLoops(bool held) = 0;
    /// Whether loops are held.
    virtual bool LoopsHeld() const = 0;

protected:
    /// `volume` clamped to [0, 1], logging what `operation` was given when it was outside.
    static float CheckedVolume(float volume, std::string_view operation);
};

}  // namespace engine
