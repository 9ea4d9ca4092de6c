#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Music tracks under content/music/; a track is named after its file ("menu" for menu.json).
struct MusicKind {
    static constexpr std::string_view kName = "music";
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
};
using MusicTrackRef = AssetRef<MusicKind>;

/// The track a scene plays, asked of the engine's MusicDirector when the component is enabled.
/// Scenes that name the same track keep it going from one to the next; a scene without one
/// leaves the music as it is (a loading screen between two levels of a stage).
class SceneMusic : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "SceneMusic";

    MusicTrackRef Track;

    static constexpr auto Settings() { return Fields(Field("Track", &SceneMusic::Track)); }

    void OnEnable() override;

    /// The track name of a music path: "music/menu.json" → "menu".
    static std::string TrackName(const MusicTrackRef& track);
};

}  // namespace engine
