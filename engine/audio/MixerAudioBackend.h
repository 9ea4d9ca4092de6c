#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ChannelTable.h"
#include "engine/audio/MusicMixer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// Plays sound through SDL_mixer on the default audio device. Each clip is converted to the
/// device's format once, on its first play, and kept until the back end is destroyed. Handle
/// channels and one-shots share a pool of mixer channels that grows as sounds overlap.
/// Only one may exist at a time, since SDL_mixer drives a single device.
class MixerAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device at SoundClip::kSampleRate (starting SDL's audio if need be).
    /// Returns null when SDL audio or SDL_mixer cannot start (no device) or another
    /// MixerAudioBackend is alive, so the caller can fall back to SilentAudioBackend; the reason
    /// goes to `why` when given, else to the log.
    static std::unique_ptr<MixerAudioBackend> Create(std::string* why = nullptr);

    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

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
    void HoldLoops(bool held) override;
    bool LoopsHeld() const override { return loopsHeld_; }

    /// Sends `music`'s output to the device under every channel (null stops it). It is mixed on
    /// the device's thread, so it must stay alive until detached or this back end is gone.
    /// Does nothing (and logs) when the device's samples are not signed 16-bit.
    void AttachMusic(MusicMixer* music);

    /// The device's frames per second.
    int DeviceRate() const { return deviceRate_; }

    /// How many mixer channels are allocated now.
    int MixerChannelCount() const { return static_cast<int>(mixerChannels_.size()); }

private:
    struct Channel {
        float volume = 1.0f;
        bool looping = false;
        int mixerChannel = -1;
    };

    // Who last started a sound on a mixer channel; owner 0 means a one-shot.
    struct MixerChannel {
        std::uint32_t owner = 0;
        std::uint64_t started = 0;
        bool looping = false;
        float volume = 1.0f;  // before the effects volume
    };

    // A clip in the device's format; SDL_mixer plays straight from `pcm`.
    struct DeviceClip {
        std::shared_ptr<const SoundClip> clip;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudioBackend();

    Mix_Chunk* ChunkFor(const std::shared_ptr<const SoundClip>& clip);
    bool OwnsMixerChannel(ChannelHandle channel, const Channel& state) const;
    int AcquireMixerChannel(std::uint32_t owner);
    int FindIdleMixerChannel() const;
    int OldestOneShotChannel() const;
    bool Start(int mixerChannel, std::uint32_t owner, Mix_Chunk* chunk, bool looping, float volume);

    ChannelTable<Channel> channels_;
    std::vector<MixerChannel> mixerChannels_;
    std::map<const SoundClip*, DeviceClip> deviceClips_;
    std::uint64_t playsStarted_ = 0;
    float masterVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    struct MusicHook {
        MusicMixer* music = nullptr;
        int channels = 2;
    };
    static void MixMusic(void* hook, std::uint8_t* stream, int bytes);
    MusicHook musicHook_;
    bool loopsHeld_ = false;
    int deviceRate_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
};

}  // namespace engine
