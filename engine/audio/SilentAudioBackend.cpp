/*
 * Simulates playback by comparing start and end times with a manually advanced clock. Channel
 * calls look up their state by handle and do nothing more when it isn't found. A channel's playing
 * flag is not cleared when its clip runs out; the queries work that out from the start time and
 * the clip's duration. One-shots live apart from channel state as a list of end times, which
 * Advance prunes.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

ChannelHandle SilentAudioBackend::OpenChannel() { return channels_.Open(); }

void SilentAudioBackend::CloseChannel(ChannelHandle channel) { channels_.Close(channel, "CloseChannel"); }

void SilentAudioBackend::Play(ChannelHandle channel, std::shared_ptr<const SoundClip> clip) {
    Channel* state = channels_.Find(channel, "Play");
    if (!state) return;
    if (!clip) {
        LogWarning("Play: no clip given for channel " + std::to_string(channel.id) + "; pass a clip");
        return;
    }
    // The name must be recorded before the clip is moved into the channel on the next line.
    Record(EventKind::Play, clip->Name(), channel);
    state->clip = std::move(clip);
    state->playing = true;
    // Looping is fixed at the moment of Play. A later SetLooping changes only the next Play, not
    // the clip already running.
    state->playingLooped = state->looping;
    state->startedAt = now_;
}

void SilentAudioBackend::PlayOneShot(ChannelHandle channel, std::shared_ptr<const SoundClip> clip, float volumeScale) {
    // An invalid handle means a one-shot without an owner and goes ahead; a valid handle whose
    // channel isn't found drops the request.
    if (channel.IsValid() && !channels_.Find(channel, "PlayOneShot")) return;
    if (!clip) {
        LogWarning("PlayOneShot: no clip given; pass a clip");
        return;
    }
    CheckedVolume(volumeScale, "PlayOneShot");
    Record(EventKind::OneShot, clip->Name(), channel);
    // Only the end time is kept, so one-shots can overlap freely and leave the channel's own clip
    // alone: 0.5 s started at 2.0 ends at 2.5.
    oneShotEnds_.push_back(now_ + clip->DurationSeconds());
}

// Records the request even if nothing was playing. The clip stays on the channel, so CurrentClip
// still returns it, and one-shots started through the channel run on.
void SilentAudioBackend::Stop(ChannelHandle channel) {
    Channel* state = channels_.Find(channel, "Stop");
    if (!state) return;
    Record(EventKind::Stop, state->clip ? state->clip->Name() : std::string(), channel);
    state->playing = false;
}

bool SilentAudioBackend::IsPlaying(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "IsPlaying");
    if (!state || !state->playing) return false;
    // A set playing flag implies a clip, because Play stores one before setting it. The end is
    // exclusive: a 1 s clip started at 2.0 no longer plays at 3.0.
    return state->playingLooped || now_ - state->startedAt < state->clip->DurationSeconds();
}

void SilentAudioBackend::SetVolume(ChannelHandle channel, float volume) {
    if (Channel* state = channels_.Find(channel, "SetVolume")) {
        state->volume = CheckedVolume(volume, "SetVolume");
    }
}

void SilentAudioBackend::SetLooping(ChannelHandle channel, bool looping) {
    if (Channel* state = channels_.Find(channel, "SetLooping")) state->looping = looping;
}

void SilentAudioBackend::SetMasterVolume(float volume) { masterVolume_ = CheckedVolume(volume, "SetMasterVolume"); }

void SilentAudioBackend::Advance(double seconds) {
    // Written as a negated comparison so that NaN is refused along with negative values; either
    // would corrupt the clock.
    if (!(seconds >= 0.0)) {
        LogWarning("SilentAudioBackend::Advance: " + std::to_string(seconds) +
                   " s ignored; the clock only moves forward");
        return;
    }
    now_ += seconds;
    std::erase_if(oneShotEnds_, [this](double end) { return end <= now_; });
}

void SilentAudioBackend::SetEffectsVolume(float volume) { effectsVolume_ = CheckedVolume(volume, "SetEffectsVolume"); }

// Looped clips don't count, since they would never finish. What counts is one-shots and channel
// clips played once that still have time left.
bool SilentAudioBackend::EffectsSounding() const {
    // A one-shot of zero length stays listed until the next Advance, so the end time is compared
    // here as well.
    if (std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [this](double end) { return end > now_; })) return true;
    bool sounding = false;
    channels_.ForEach([&](ChannelHandle, const Channel& state) {
        if (state.playing && !state.playingLooped && now_ - state.startedAt < state.clip->DurationSeconds())
            sounding = true;
    });
    return sounding;
}

bool SilentAudioBackend::IsSounding(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "IsSounding");
    // Holding loops silences them here but leaves IsPlaying true, and the clock keeps running.
    // Clips played once are unaffected by the hold.
    return state && IsPlaying(channel) && !(loopsHeld_ && state->playingLooped);
}

std::shared_ptr<const SoundClip> SilentAudioBackend::CurrentClip(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "CurrentClip");
    return state ? state->clip : nullptr;
}

float SilentAudioBackend::Volume(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "Volume");
    return state ? state->volume : 0.0f;
}

bool SilentAudioBackend::IsLooping(ChannelHandle channel) const {
    const Channel* state = channels_.Find(channel, "IsLooping");
    return state && state->looping;
}

// Stores the clip's name instead of the clip, so the event list doesn't keep samples in memory.
void SilentAudioBackend::Record(EventKind kind, std::string clip, ChannelHandle channel) {
    events_.push_back(Event{kind, std::move(clip), channel, now_});
}

}  // namespace engine
