/*
 * Connects a component's settings to a channel of the audio backend. The channel is opened lazily:
 * Play and PlayOneShot call Connect first, then resolve the clip reference through the library by
 * name. The other calls do nothing to the backend until a channel exists.
 */
#include "engine/audio/SoundPlayer.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

std::string SoundPlayer::ClipName(const SoundClipRef& clip) { return std::filesystem::path(clip.path).stem().string(); }

bool SoundPlayer::Connect() {
    // A valid channel is kept; otherwise each call looks the services up again, so a failed
    // attempt is retried at the next Play.
    if (channel_.IsValid()) return true;
    backend_ = GetEngine().Find<AudioBackend>();
    library_ = GetEngine().Find<SoundLibrary>();
    if (!backend_) return false;
    channel_ = backend_->OpenChannel();
    backend_->SetVolume(channel_, Volume);
    return channel_.IsValid();
}

std::shared_ptr<const SoundClip> SoundPlayer::Resolve(const SoundClipRef& clip) const {
    if (clip.Empty() || !library_) return nullptr;
    return library_->Clip(ClipName(clip));
}

void SoundPlayer::Play() {
    if (!Connect()) return;
    auto clip = Resolve(Clip);
    if (!clip) return;
    backend_->SetVolume(channel_, Volume);
    backend_->SetLooping(channel_, Loop);  // looping takes effect at the next Play
    backend_->Play(channel_, std::move(clip));
}

void SoundPlayer::PlayOneShot(const SoundClipRef& clip) {
    if (!Connect()) return;
    if (auto resolved = Resolve(clip)) backend_->PlayOneShot(channel_, std::move(resolved));
}

void SoundPlayer::Stop() {
    if (channel_.IsValid() && backend_) backend_->Stop(channel_);
}

bool SoundPlayer::IsPlaying() const { return channel_.IsValid() && backend_ && backend_->IsPlaying(channel_); }

void SoundPlayer::SetVolume(float volume) {
    // Stored even without a channel, because Connect and Play apply it later.
    Volume = volume;
    if (channel_.IsValid() && backend_) backend_->SetVolume(channel_, volume);
}

void SoundPlayer::OnEnable() {
    if (PlayOnEnable) Play();
}

void SoundPlayer::OnRemove() {
    // The engine is asked again because the backend may be gone by now; comparing the pointers
    // does not touch the old object.
    if (channel_.IsValid() && backend_ && GetEngine().Find<AudioBackend>() == backend_)
        backend_->CloseChannel(channel_);
    channel_ = {};
}

}  // namespace engine
