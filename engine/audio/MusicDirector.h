#pragma once

#include "engine/audio/MusicLibrary.h"
#include "engine/audio/MusicMixer.h"

#include <string>
#include <string_view>

namespace engine {

/// Decides what the music channel plays: the track a scene asks for, once its loop is ready.
/// The engine provides it for SceneMusic components; the AudioSystem updates it every frame.
class MusicDirector {
public:
    /// Where loops come from: a worker renders them all (the director waits for the one asked
    /// for), the director renders the one asked for on the game's thread (no threads), or a
    /// silent run times the music with stand-ins and renders nothing.
    enum class Rendering { Worker, OnRequest, TimingOnly };

    MusicDirector(const MusicLibrary& library, MusicMixer& mixer, Rendering rendering);

    /// Asks for the track called `name` ("menu"). The track already playing, or already asked
    /// for, carries on where it is; another one is crossfaded to once rendered. An unknown name
    /// logs the known ones and changes nothing.
    void Request(std::string_view name);
    /// The track last asked for, "" before any.
    const std::string& Requested() const { return requested_; }

    /// Starts the track asked for when its loop is ready.
    void Update();

    /// Whether the game's window is out of sight (minimized, or the app in the background): the
    /// music holds while it is.
    void SetWindowHidden(bool hidden) { windowHidden_ = hidden; }
    bool WindowHidden() const { return windowHidden_; }

    MusicMixer& Mixer() { return mixer_; }
    const MusicLibrary& Library() const { return library_; }

private:
    const MusicLibrary& library_;
    MusicMixer& mixer_;
    Rendering rendering_;
    std::string requested_;
    bool waiting_ = false;  // asked for and not handed to the mixer yet
    bool windowHidden_ = false;
};

}  // namespace engine
