/*
 * Turns requests made on channel handles into SDL_mixer calls. A handle's state remembers the
 * mixer channel it last started on, and a table indexed by mixer channel records who started the
 * sound there. The handle may touch that mixer channel only while the two agree, because a
 * finished sound's slot can be reused by another. Play and PlayOneShot share one path: get the
 * converted clip, acquire a mixer channel, start it. Volumes are stored before the effects volume
 * and multiplied by it on the way to the mixer, so either can change while sounds run.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Frames mixed per device callback. At 48000 frames a second this is about 21 ms, a delay every
// sound start can carry; a smaller buffer shortens it but risks gaps.
constexpr int kDeviceBufferFrames = 1024;
constexpr int kFirstMixerChannels = 16;
// Past this many overlapping sounds, a new one cuts off the oldest one-shot instead.
constexpr int kMaxMixerChannels = 64;

// Set by the constructor and cleared last by the destructor. It is a plain bool, so create and
// destroy back ends on one thread.
bool mixerAlive = false;

// With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
int ToMixerVolume(float volume) { return SaturatingRound(double(volume) * MIX_MAX_VOLUME); }

std::string ClipLabel(const SoundClip& clip) { return "\"" + clip.Name() + "\""; }

// SDL_mixer marks a paused channel with SDL's tick count at the pause, and a mark of 0 reads as
// not paused: a pause within the first millisecond after SDL started would be lost.
void PauseMixerChannel(int mixerChannel) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(mixerChannel);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Create(std::string* why) {
    const auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        else
            LogWarning("MixerAudioBackend: " + reason + "; falling back to silence is up to the caller");
        return nullptr;
    };
    // Checked before SDL is touched, so a refused second back end leaves the running device as it
    // was.
    if (mixerAlive) {
        if (why) {
            *why = "another MixerAudioBackend holds the device";
        } else {
            LogWarning("MixerAudioBackend: one already exists; share it instead of creating another");
        }
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return refuse(std::string("SDL audio did not start (") + SDL_GetError() + ")");
    if (Mix_OpenAudio(SoundClip::kSampleRate, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
        // The error text is copied before the audio subsystem shuts down, as later SDL calls may
        // replace it.
        const std::string reason = std::string("SDL_mixer could not open an audio device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse(reason);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() {
    mixerAlive = true;
    // The device may run at other settings than Create asked for. ChunkFor converts clips to the
    // values read here.
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    // Sized by what SDL_mixer really allocated, so an index in this table is also a mixer channel
    // number.
    mixerChannels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstMixerChannels)));
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

MixerAudioBackend::~MixerAudioBackend() {
    // The order matters: the hook goes first because the device's thread reads musicHook_, and
    // playback halts before the chunks are freed. The pcm buffers outlive this body, as members
    // are destroyed after it.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [unused, deviceClip] : deviceClips_) Mix_FreeChunk(deviceClip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerAlive = false;
}

ChannelHandle MixerAudioBackend::OpenChannel() { return channels_.Open(); }

void MixerAudioBackend::CloseChannel(ChannelHandle channel) {
    const Channel* state = channels_.Find(channel, "CloseChannel");
    if (!state) return;
    // If the clip has ended and its slot now plays another owner's sound, that sound is left
    // alone.
    if (OwnsMixerChannel(channel, *state)) Mix_HaltChannel(state->mixerChannel);
    channels_.Close(channel, "CloseChannel");
}

void MixerAudioBackend::Play(ChannelHandle channel, std::shared_ptr<const SoundClip> clip) {
    Channel* state = channels_.Find(channel, "Play");
    if (!state) return;
    // A null clip returns before anything is halted, so the channel's current clip plays on.
    if (!clip) {
        LogWarning("Play: no clip given for channel " + std::to_string(channel.id) + "; pass a clip");
        return;
    }
    // Halting first frees the slot, so AcquireMixerChannel can find at least this one idle.
    if (OwnsMixerChannel(channel, *state)) Mix_HaltChannel(state->mixerChannel);
    // Cleared before the steps that can fail, so a failed Play leaves the handle owning nothing.
    state->mixerChannel = -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int mixerChannel = AcquireMixerChannel(channel.id);
    if (mixerChannel < 0) {
        LogWarning("Play: every mixer channel is taken by a channel's clip; " + ClipLabel(*clip) + " not played");
        return;
    }
    if (Start(mixerChannel, channel.id, chunk, state->looping, state->volume)) {
        state->mixerChannel = mixerChannel;
        // A loop started during a hold is paused rather than skipped, so HoldLoops(false) can
        // resume it.
        if (state->looping && loopsHeld_) PauseMixerChannel(mixerChannel);
    }
}

// SDL_mixer clears the stream and runs the music hook before it adds the channels. It swaps the
// hook under the device's lock, so the hook never sees a half-changed target.
void MixerAudioBackend::AttachMusic(MusicMixer* music) {
    if (music && deviceFormat_ != AUDIO_S16SYS) {
        LogWarning("MixerAudioBackend: the device does not take signed 16-bit samples; the game plays without music");
        return;
    }
    // Unhooked before musicHook_ is rewritten, since the device's thread reads it through the
    // pointer given to SDL_mixer.
    Mix_HookMusic(nullptr, nullptr);
    // At least one channel, so MixMusic never divides by a zero frame size.
    musicHook_ = MusicHook{music, std::max(deviceChannels_, 1)};
    if (music) Mix_HookMusic(&MixerAudioBackend::MixMusic, &musicHook_);
}

void MixerAudioBackend::MixMusic(void* hook, std::uint8_t* stream, int bytes) {
    const auto& target = *static_cast<const MusicHook*>(hook);
    // A stereo frame is 2 x 2 = 4 bytes, so a 4096-byte stream holds 1024 frames.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(target.channels);
    target.music->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes,
                      target.channels);
}

void MixerAudioBackend::SetEffectsVolume(float volume) {
    effectsVolume_ = CheckedVolume(volume, "SetEffectsVolume");
    // Works from the recorded volumes, so running one-shots follow too: a sound at 0.5 under an
    // effects volume of 0.5 plays at 0.25, mixer volume 32.
    for (int i = 0; i < MixerChannelCount(); ++i)
        Mix_Volume(i, ToMixerVolume(mixerChannels_[static_cast<std::size_t>(i)].volume * effectsVolume_));
}

bool MixerAudioBackend::EffectsSounding() const {
    for (int i = 0; i < MixerChannelCount(); ++i) {
        // The record of a finished sound stays in the table, so SDL_mixer has to confirm that the
        // channel is still playing.
        if (!mixerChannels_[static_cast<std::size_t>(i)].looping && Mix_Playing(i) != 0 && Mix_Paused(i) == 0)
            return true;
    }
    return false;
}

// A paused mixer channel still counts as playing to SDL_mixer, so it is neither reused for
// another sound nor reported stopped.
void MixerAudioBackend::HoldLoops(bool held) {
    if (held == loopsHeld_) return;
    loopsHeld_ = held;
    channels_.ForEach([&](ChannelHandle handle, Channel& state) {
        if (!state.looping || !OwnsMixerChannel(handle, state)) return;
        if (held)
            PauseMixerChannel(state.mixerChannel);
        else
            Mix_Resume(state.mixerChannel);
    });
}

void MixerAudioBackend::PlayOneShot(ChannelHandle channel, std::shared_ptr<const SoundClip> clip, float volumeScale) {
    float volume = CheckedVolume(volumeScale, "PlayOneShot");
    // The default handle means no channel: the sound plays at volumeScale alone. With a handle at
    // 0.5 and a scale of 0.8 it plays at 0.4. A closed handle drops the sound.
    if (channel.IsValid()) {
        const Channel* state = channels_.Find(channel, "PlayOneShot");
        if (!state) return;
        volume *= state->volume;
    }
    if (!clip) {
        LogWarning("PlayOneShot: no clip given; pass a clip");
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Owner 0 matches no handle, since ids start at 1, so later Stop or SetVolume calls on the
    // channel do not reach this sound.
    const int mixerChannel = AcquireMixerChannel(0);
    if (mixerChannel < 0) {
        LogWarning("PlayOneShot: every mixer channel is taken by a channel's clip; " + ClipLabel(*clip) +
                   " not played");
        return;
    }
    Start(mixerChannel, 0, chunk, false, volume);
}

void MixerAudioBackend::Stop(ChannelHandle channel) {
    Channel* state = channels_.Find(channel, "Stop");
    if (!state) return;
    if (OwnsMixerChannel(channel, *state)) Mix_HaltChannel(state->mixerChannel);
    state->mixerChannel = -1;
}

bool MixerAudioBackend::IsPlaying(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "IsPlaying");
    // Ownership outlasts the clip, so Mix_Playing is what tells a finished clip from a running
    // one.
    return state && OwnsMixerChannel(channel, *state) && Mix_Playing(state->mixerChannel) != 0;
}

void MixerAudioBackend::SetVolume(ChannelHandle channel, float volume) {
    Channel* state = channels_.Find(channel, "SetVolume");
    if (!state) return;
    state->volume = CheckedVolume(volume, "SetVolume");
    if (OwnsMixerChannel(channel, *state)) {
        // Recorded as well as applied, so the next SetEffectsVolume scales the new volume and not
        // the one the clip started with.
        mixerChannels_[static_cast<std::size_t>(state->mixerChannel)].volume = state->volume;
        Mix_Volume(state->mixerChannel, ToMixerVolume(state->volume * effectsVolume_));
    }
}

void MixerAudioBackend::SetLooping(ChannelHandle channel, bool looping) {
    // Takes effect at the next Play; a clip already running keeps the loop count it was started
    // with.
    if (Channel* state = channels_.Find(channel, "SetLooping")) state->looping = looping;
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = CheckedVolume(volume, "SetMasterVolume");
    Mix_MasterVolume(ToMixerVolume(masterVolume_));
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const SoundClip>& clip) {
    // Keyed by address. The entry holds a shared_ptr to its clip, so that address cannot pass to a
    // different clip while the entry exists.
    if (const auto found = deviceClips_.find(clip.get()); found != deviceClips_.end()) {
        return found->second.chunk;
    }
    if (clip->Samples().empty()) {
        LogWarning("MixerAudioBackend: clip " + ClipLabel(*clip) + " has no samples; nothing to play");
        return nullptr;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, SoundClip::kSampleRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        LogWarning("MixerAudioBackend: cannot convert " + ClipLabel(*clip) + " for the device (" + SDL_GetError() +
                   ")");
        return nullptr;
    }
    DeviceClip deviceClip{clip, {}, nullptr};
    const std::size_t sourceBytes = clip->Samples().size_bytes();
    convert.len = static_cast<int>(sourceBytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage: 1000
    // source bytes with a len_mult of 4 take 4000.
    deviceClip.pcm.resize(sourceBytes * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(deviceClip.pcm.data(), clip->Samples().data(), sourceBytes);
    convert.buf = deviceClip.pcm.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        LogWarning("MixerAudioBackend: converting " + ClipLabel(*clip) + " failed (" + SDL_GetError() + ")");
        return nullptr;
    }
    // The converted length can be shorter than the buffer; passing the buffer's size would play
    // leftover bytes after the clip.
    const auto deviceBytes = static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len);
    // The chunk points into pcm without copying it, so pcm must not be resized from here on.
    deviceClip.chunk = Mix_QuickLoad_RAW(deviceClip.pcm.data(), deviceBytes);
    if (!deviceClip.chunk) {
        LogWarning("MixerAudioBackend: SDL_mixer refused " + ClipLabel(*clip) + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    // Moving the vector keeps its heap buffer, so the chunk's pointer stays valid inside the map.
    return deviceClips_.emplace(clip.get(), std::move(deviceClip)).first->second.chunk;
}

bool MixerAudioBackend::OwnsMixerChannel(ChannelHandle channel, const Channel& state) const {
    return state.mixerChannel >= 0 && mixerChannels_[static_cast<std::size_t>(state.mixerChannel)].owner == channel.id;
}

// Tries an idle channel, then growth, then the oldest one-shot. Clips started by handles are never
// taken, so the result is -1 when they fill the whole pool.
int MixerAudioBackend::AcquireMixerChannel(std::uint32_t owner) {
    if (const int idle = FindIdleMixerChannel(); idle >= 0) return idle;
    const int count = MixerChannelCount();
    if (count < kMaxMixerChannels) {
        // The pool doubles, 16 to 32 to 64. The old count is returned because it is the index of
        // the first new channel.
        const int grown = Mix_AllocateChannels(std::min(kMaxMixerChannels, count * 2));
        mixerChannels_.resize(static_cast<std::size_t>(grown));
        return count;
    }
    const int oldest = OldestOneShotChannel();
    if (oldest >= 0) {
        LogWarning("MixerAudioBackend: " + std::to_string(kMaxMixerChannels) +
                   " sounds at once; the oldest one-shot is cut off" +
                   (owner == 0 ? "" : " for channel " + std::to_string(owner)));
    }
    return oldest;
}

int MixerAudioBackend::FindIdleMixerChannel() const {
    for (int i = 0; i < MixerChannelCount(); ++i) {
        if (Mix_Playing(i) == 0) return i;
    }
    return -1;
}

int MixerAudioBackend::OldestOneShotChannel() const {
    int oldest = -1;
    for (int i = 0; i < MixerChannelCount(); ++i) {
        const MixerChannel& channel = mixerChannels_[static_cast<std::size_t>(i)];
        if (channel.owner != 0) continue;
        // `started` is a play counter, not a time, so the smallest value is the oldest sound and
        // there are no ties between started sounds.
        if (oldest < 0 || channel.started < mixerChannels_[static_cast<std::size_t>(oldest)].started) {
            oldest = i;
        }
    }
    return oldest;
}

bool MixerAudioBackend::Start(int mixerChannel, std::uint32_t owner, Mix_Chunk* chunk, bool looping, float volume) {
    // Set before the sound starts, so its first samples are not heard at the previous sound's
    // volume.
    Mix_Volume(mixerChannel, ToMixerVolume(volume * effectsVolume_));
    if (Mix_PlayChannel(mixerChannel, chunk, looping ? -1 : 0) < 0) {
        LogWarning(std::string("MixerAudioBackend: SDL_mixer could not start a sound (") + Mix_GetError() + ")");
        return false;
    }
    // Written only on success. Replacing the owner is what takes the slot away from whichever
    // handle used it before.
    mixerChannels_[static_cast<std::size_t>(mixerChannel)] = MixerChannel{owner, ++playsStarted_, looping, volume};
    return true;
}

}  // namespace engine
