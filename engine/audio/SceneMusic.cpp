/*
 * Asks the MusicDirector for a scene's track, named by its file's stem, when the component is
 * enabled; without a track or director nothing happens.
 */
#include "engine/audio/SceneMusic.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/MusicDirector.h"

namespace engine {

std::string SceneMusic::TrackName(const MusicTrackRef& track) { return std::filesystem::path(track.path).stem().string(); }

void SceneMusic::OnEnable() {
    if (Track.Empty()) return;
    if (auto* director = GetEngine().Find<MusicDirector>()) director->Request(TrackName(Track));
}

}  // namespace engine
