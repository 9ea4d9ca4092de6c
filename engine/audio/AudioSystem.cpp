#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ThreadPriority.h"
#include "engine/Time.h"
#include "engine/audio/MixerAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, const std::filesystem::path& soundFolder, bool silent)
    : engine_(engine), library_(SoundLibrary::LoadFolder(soundFolder)) {
    if (!silent) {
        std::string why;
        backend_ = MixerAudioBackend::Create(&why);
        if (!backend_) LogWarning("No sound device could be opened (" + why + "); the game plays silently");
    }
    if (!backend_) {
        auto quiet = std::make_unique<SilentAudioBackend>();
        silent_ = quiet.get();
        backend_ = std::move(quiet);
    }
    engine_.Provide<AudioBackend>(backend_.get());
    engine_.Provide<SoundLibrary>(&library_);
    // Silent, a clip is only timed and never heard: it is rendered when first played. Aloud, a
    // worker renders them all, giving way to the game's thread, which draws the first frames.
    if (!silent_)
        clipMaker_ = std::jthread([this](std::stop_token stop) {
            LowerThisThreadPriority(10);
            library_.RenderAll(stop);
        });
}

AudioSystem::~AudioSystem() {
    engine_.Provide<AudioBackend>(nullptr);
    engine_.Provide<SoundLibrary>(nullptr);
}

void AudioSystem::SetMusicVolume(float volume01) {
    musicVolume_ = std::isnan(volume01) ? 0.0f : std::clamp(volume01, 0.0f, 1.0f);
}

float AudioSystem::MusicVolume() const { return musicVolume_; }

void AudioSystem::SetEffectsVolume(float volume01) { backend_->SetMasterVolume(volume01); }

float AudioSystem::EffectsVolume() const { return backend_->MasterVolume(); }

// Loops belong to the moving game (a hum, waves): they wait while the game clock stands still
// under a pause or a finish panel and go on when it moves again.
void AudioSystem::OnFrameBegin() {
    if (silent_) silent_->Advance(engine_.GetClock().unscaledFrameDelta);
    backend_->HoldLoops(Time::Scale() == 0.0f);
}

}  // namespace engine
