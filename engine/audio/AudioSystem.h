#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/Subsystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

class Engine;

/// The game's sound service: a back end chosen once at start-up (SDL_mixer, or silent when
/// headless or when no device opens) and the library of synthesized clips. Provides both to the
/// engine for SoundPlayer components. With a sound device open, every clip is rendered from the
/// start (on a worker, or one a frame where there are no threads), so the first play of a sound
/// does not stall its frame making it.
class AudioSystem : public Subsystem {
public:
    /// Loads the recipes under `soundFolder` (throws SoundRecipeError on bad data) and opens the
    /// back end; `silent` forces the silent one.
    AudioSystem(Engine& engine, const std::filesystem::path& soundFolder, bool silent);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *backend_; }
    /// The silent back end when that is the one in use, else null (tests read its event log).
    SilentAudioBackend* Silent() { return silent_; }
    SoundLibrary& Library() { return library_; }

    /// Advances the silent back end's clock with real time, so clips end as they would aloud,
    /// and holds the looping clips while the time scale is 0.
    void OnFrameBegin() override;
    /// Without a worker, renders the next clip not made yet.
    void OnFrameEnd() override;

private:
    Engine& engine_;
    SoundLibrary library_;
    std::unique_ptr<AudioBackend> backend_;
    SilentAudioBackend* silent_ = nullptr;
    bool renderBetweenFrames_ = false;
    std::atomic<bool> stopClipMaker_{false};
    std::thread clipMaker_;  // last: stopped and joined before the library goes
};

}  // namespace engine
