#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ThreadPriority.h"
#include "engine/Time.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

float UnitVolume(float volume) { return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }

std::unique_ptr<MixerAudioBackend> OpenDevice(bool silent) {
    if (silent) return nullptr;
    std::string why;
    auto device = MixerAudioBackend::Create(&why);
    if (!device) LogWarning("No sound device could be opened (" + why + "); the game plays silently");
    return device;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, const ContentFolder& content, std::string_view soundFolder, bool silent,
                         std::string_view musicFolder)
    : AudioSystem(engine, content, soundFolder, musicFolder, OpenDevice(silent)) {}

AudioSystem::AudioSystem(Engine& engine, const ContentFolder& content, std::string_view soundFolder,
                         std::string_view musicFolder, std::unique_ptr<MixerAudioBackend> device)
    : engine_(engine),
      library_(SoundLibrary::LoadFolder(content, soundFolder)),
      musicLibrary_(MusicLibrary::LoadFolder(content, musicFolder)),
      mixer_(device ? device->DeviceRate() : SoundClip::kSampleRate),
      // Without worker threads (the browser) a loop would take a tenth of a second or more of one
      // frame to render, so the music is only timed there, as it is without a sound device.
      director_(musicLibrary_, mixer_,
                device && kWorkerThreadsAvailable ? MusicDirector::Rendering::Worker
                                                  : MusicDirector::Rendering::TimingOnly) {
    if (device) {
        device->AttachMusic(&mixer_);
        backend_ = std::move(device);
    } else {
        auto quiet = std::make_unique<SilentAudioBackend>();
        silent_ = quiet.get();
        backend_ = std::move(quiet);
    }
    engine_.Provide<AudioBackend>(backend_.get());
    engine_.Provide<SoundLibrary>(&library_);
    engine_.Provide<MusicDirector>(&director_);
    // Silent, a clip is only timed and never heard: it is rendered when first played. Aloud, a
    // worker renders them all, giving way to the game's thread, which draws the first frames;
    // the effects first, as the first tap wants its click, then the music.
    if (silent_) return;
    if (!kWorkerThreadsAvailable) {
        renderBetweenFrames_ = true;
        return;
    }
    clipMaker_ = std::thread([this] {
        LowerThisThreadPriority(10);
        while (!stopClipMaker_.load() && (library_.RenderNext() || musicLibrary_.RenderNext())) {
        }
    });
}

AudioSystem::~AudioSystem() {
    stopClipMaker_.store(true);
    if (clipMaker_.joinable()) clipMaker_.join();
    engine_.Provide<AudioBackend>(nullptr);
    engine_.Provide<SoundLibrary>(nullptr);
    engine_.Provide<MusicDirector>(nullptr);
}

void AudioSystem::SetMusicVolume(float volume01) { musicVolume_ = UnitVolume(volume01); }

float AudioSystem::MusicVolume() const { return musicVolume_; }

void AudioSystem::SetEffectsVolume(float volume01) { backend_->SetEffectsVolume(UnitVolume(volume01)); }

float AudioSystem::EffectsVolume() const { return backend_->EffectsVolume(); }

// Loops belong to the moving game (a hum, waves): they wait while the game clock stands still
// under a pause or a finish panel and go on when it moves again. The music waits with them: a
// paused game is a quiet one, and the win or game-over sting is heard on its own.
void AudioSystem::OnFrameBegin() {
    const bool still = Time::Scale() == 0.0f;
    if (silent_) silent_->Advance(engine_.GetClock().unscaledFrameDelta);
    backend_->HoldLoops(still);
    mixer_.SetHeld(still || director_.WindowHidden());
    mixer_.SetDucked(backend_->EffectsSounding());
    mixer_.SetVolume(musicVolume_ * backend_->MasterVolume());
    director_.Update();
    if (silent_) mixer_.Advance(engine_.GetClock().unscaledFrameDelta);
}

void AudioSystem::OnFrameEnd() {
    if (renderBetweenFrames_) renderBetweenFrames_ = library_.RenderNext();
}

}  // namespace engine
