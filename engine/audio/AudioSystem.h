#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

#include "engine/Subsystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MusicDirector.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/audio/MusicMixer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

class Engine;
class MixerAudioBackend;

/// The game's sound service: a back end chosen once at start-up (SDL_mixer, or silent when
/// headless or when no device opens), the library of synthesized clips and the music. Provides
/// the back end and the library to the engine for SoundPlayer components, and the music's
/// director for SceneMusic components. With a sound device open, a worker renders every clip
/// and then every music loop from the start (where there are no threads, one clip a frame and
/// no music), so the first play of a sound does not stall its frame making it. Silent, the music
/// is timed with stand-ins and never rendered.
///
/// The music holds (fades out and waits where it is) while the game's time stands still (the
/// pause panel, a finish or game-over panel) and while the window is hidden, and ducks while an
/// effect that plays once sounds.
class AudioSystem : public Subsystem {
public:
    /// Loads the recipes in `soundFolder` of `content` and the tracks in `musicFolder` (none when
    /// it is empty; throws SoundRecipeError on bad data) and opens the back end; `silent` forces
    /// the silent one.
    AudioSystem(Engine& engine, const ContentFolder& content, std::string_view soundFolder, bool silent,
                std::string_view musicFolder = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *backend_; }
    /// The silent back end when that is the one in use, else null (tests read its event log).
    SilentAudioBackend* Silent() { return silent_; }
    SoundLibrary& Library() { return library_; }
    MusicDirector& Music() { return director_; }

    /// The player's music volume in [0, 1] (clamped; not a number counts as 0), applied at once.
    void SetMusicVolume(float volume01);
    float MusicVolume() const;
    /// The player's effects volume in [0, 1] (clamped; not a number counts as 0), applied at once
    /// to every effect, sounding or to come.
    void SetEffectsVolume(float volume01);
    float EffectsVolume() const;

    /// Advances the silent back end's clock and the music with real time, so clips end as they
    /// would aloud; holds the looping clips and the music while the time scale is 0; ducks the
    /// music under effects; starts a track asked for once it is ready.
    void OnFrameBegin() override;
    /// Without a worker, renders the next clip not made yet.
    void OnFrameEnd() override;

private:
    AudioSystem(Engine& engine, const ContentFolder& content, std::string_view soundFolder,
                std::string_view musicFolder, std::unique_ptr<MixerAudioBackend> device);

    Engine& engine_;
    SoundLibrary library_;
    MusicLibrary musicLibrary_;
    MusicMixer mixer_;  // before the back end: the device's thread mixes it until the back end goes
    std::unique_ptr<AudioBackend> backend_;
    SilentAudioBackend* silent_ = nullptr;
    MusicDirector director_;
    float musicVolume_ = 1.0f;
    bool renderBetweenFrames_ = false;
    std::atomic<bool> stopClipMaker_{false};
    std::thread clipMaker_;  // last: stopped and joined before the library goes
};

}  // namespace engine
