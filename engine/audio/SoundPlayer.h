#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/audio/ChannelHandle.h"
#include "engine/audio/SoundClip.h"
#include "engine/settings/Settings.h"

namespace engine {

class AudioBackend;
class SoundLibrary;

/// Sound recipes under content/sounds/; a clip is named after its file ("gem" for gem.json).
struct SoundKind {
    static constexpr std::string_view kName = "sound";
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
};
using SoundClipRef = AssetRef<SoundKind>;

/// A sound source on an entity: one current clip that Play replaces and restarts, and one-shots
/// laid over it that leave the current clip alone. Uses the AudioBackend and SoundLibrary the
/// engine provides; without them it stays silent but keeps no state of its own.
class SoundPlayer : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "SoundPlayer";

    SoundClipRef Clip;
    float Volume = 1.0f;
    bool Loop = false;
    bool PlayOnEnable = false;

    static constexpr auto Settings() {
        return Fields(Field("Clip", &SoundPlayer::Clip), Field("Volume", &SoundPlayer::Volume).Within(0.0, 1.0),
                      Field("Loop", &SoundPlayer::Loop), Field("PlayOnEnable", &SoundPlayer::PlayOnEnable));
    }

    /// Makes `clip` the current clip; it sounds at the next Play.
    void SetClip(const SoundClipRef& clip) { Clip = clip; }
    /// Plays the current clip from its start, cutting off what this player was playing.
    void Play();
    /// Plays `clip` once over everything; the current clip is untouched.
    void PlayOneShot(const SoundClipRef& clip);
    /// Silences the current clip (one-shots play on).
    void Stop();
    /// Whether the current clip is sounding.
    bool IsPlaying() const;
    void SetVolume(float volume);

    void OnEnable() override;
    void OnRemove() override;

    /// The clip name of a sound path: "sounds/gem.json" → "gem".
    static std::string ClipName(const SoundClipRef& clip);

private:
    bool Connect();
    std::shared_ptr<const SoundClip> Resolve(const SoundClipRef& clip) const;

    AudioBackend* backend_ = nullptr;
    SoundLibrary* library_ = nullptr;
    ChannelHandle channel_;
};

}  // namespace engine
