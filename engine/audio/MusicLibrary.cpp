/*
 * Keeps parsed tracks beside a cache of the loops rendered from them. The track map does not
 * change while the library is shared, so it is read without a lock; cacheMutex_ guards the cache
 * and the preferred name. Loop fills the cache on demand, and RenderNext fills it one track at a
 * time.
 */
#include "engine/audio/MusicLibrary.h"

#include "engine/audio/RecipeFolder.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/settings/ContentRoot.h"

#include <cmath>

namespace engine {

MusicLibrary MusicLibrary::LoadFolder(const ContentFolder& content, std::string_view folder, Synthesizer synthesizer) {
    std::map<std::string, MusicTrack, std::less<>> tracks;
    if (folder.empty()) return MusicLibrary(std::move(tracks), synthesizer);
    ForEachRecipeFile(content, folder, "music",
                      [&](std::string name, const std::filesystem::path& file, const std::string& source) {
                          tracks.emplace(std::move(name), LoadMusicTrack(file, source));
                      });
    return MusicLibrary(std::move(tracks), synthesizer);
}

MusicLibrary::MusicLibrary(std::map<std::string, MusicTrack, std::less<>> tracks, Synthesizer synthesizer)
    : tracks_(std::move(tracks)), synthesizer_(synthesizer) {}

// A mutex cannot be moved, so the new library gets its own. The tracks move before the lock is
// taken, so no other thread may be using `other`.
MusicLibrary::MusicLibrary(MusicLibrary&& other) noexcept
    : tracks_(std::move(other.tracks_)), synthesizer_(other.synthesizer_) {
    std::lock_guard lock(other.cacheMutex_);
    cache_ = std::move(other.cache_);
}

// Rendered outside the lock, as SoundLibrary does: two threads asking for the same new loop may
// both render it, and the first one stored is handed to both.
std::shared_ptr<const MusicLoop> MusicLibrary::Loop(std::string_view name) const {
    if (auto rendered = RenderedLoop(name)) return rendered;
    const auto track = tracks_.find(name);
    if (track == tracks_.end()) return nullptr;
    auto loop = std::make_shared<const MusicLoop>(RenderMusicLoop(track->first, track->second, synthesizer_));
    std::lock_guard lock(cacheMutex_);
    return cache_.emplace(track->first, std::move(loop)).first->second;
}

std::shared_ptr<const MusicLoop> MusicLibrary::RenderedLoop(std::string_view name) const {
    std::lock_guard lock(cacheMutex_);
    const auto cached = cache_.find(name);
    return cached == cache_.end() ? nullptr : cached->second;
}

std::shared_ptr<const MusicLoop> MusicLibrary::StandIn(std::string_view name) const {
    const auto track = tracks_.find(name);
    if (track == tracks_.end()) return nullptr;
    const auto frames = static_cast<std::size_t>(std::llround(track->second.LengthSeconds() * MusicLoop::kSampleRate));
    return std::make_shared<const MusicLoop>(MusicLoop::StandIn(track->first, frames));
}

bool MusicLibrary::RenderNext() const {
    const std::string next = NextToRender();
    if (next.empty()) return false;
    // NextToRender has released cacheMutex_ by now. Loop locks it again, and a std::mutex must not
    // be locked twice by one thread.
    Loop(next);
    return true;
}

std::string MusicLibrary::NextToRender() const {
    std::lock_guard lock(cacheMutex_);
    // A preferred name that is unknown or already rendered is passed over, so it cannot stall the
    // worker; name order decides instead.
    if (!preferred_.empty() && tracks_.contains(preferred_) && !cache_.contains(preferred_)) return preferred_;
    for (const auto& [name, unused] : tracks_)
        if (!cache_.contains(name)) return name;
    return {};
}

void MusicLibrary::Prefer(std::string_view name) const {
    std::lock_guard lock(cacheMutex_);
    preferred_ = name;
}

std::vector<std::string> MusicLibrary::Names() const {
    std::vector<std::string> names;
    // The map iterates in key order, which is what makes the result sorted.
    for (const auto& [name, unused] : tracks_) names.push_back(name);
    return names;
}

std::size_t MusicLibrary::RenderedBytes() const {
    std::lock_guard lock(cacheMutex_);
    std::size_t bytes = 0;
    for (const auto& [name, loop] : cache_) bytes += loop->SampleBytes();
    return bytes;
}

}  // namespace engine
