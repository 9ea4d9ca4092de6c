#include "engine/audio/AudioSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ThreadPriority.h"
#include "engine/Time.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/platform/Threads.h"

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
    if (silent_) return;
    if (!kWorkerThreadsAvailable) {
        renderBetweenFrames_ = true;
        return;
    }
    clipMaker_ = std::thread([this] {
        LowerThisThreadPriority(10);
        while (!stopClipMaker_.load() && library_.RenderNext()) {
        }
    });
}

AudioSystem::~AudioSystem() {
    stopClipMaker_.store(true);
    if (clipMaker_.joinable()) clipMaker_.join();
    engine_.Provide<AudioBackend>(nullptr);
    engine_.Provide<SoundLibrary>(nullptr);
}

// Loops belong to the moving game (a hum, waves): they wait while the game clock stands still
// under a pause or a finish panel and go on when it moves again.
void AudioSystem::OnFrameBegin() {
    if (silent_) silent_->Advance(engine_.GetClock().unscaledFrameDelta);
    backend_->HoldLoops(Time::Scale() == 0.0f);
}

void AudioSystem::OnFrameEnd() {
    if (renderBetweenFrames_) renderBetweenFrames_ = library_.RenderNext();
}

}  // namespace engine
