#pragma once

#include "engine/audio/MusicLoop.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Synthesizer.h"
#include "engine/settings/ContentRoot.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Every music track of a folder, read and checked once, rendered into a loop on first request
/// and kept. Safe to share between threads.
class MusicLibrary {
public:
    /// Reads every *.json file directly inside `folder`; a track is named after its file's stem
    /// ("menu" for menu.json). An empty path makes a library with no music. Throws
    /// SoundRecipeError, naming the file and field, on the first bad track, or naming the folder
    /// when it cannot be listed.
    static MusicLibrary LoadFolder(const ContentFolder& content, std::string_view folder,
                                   Synthesizer synthesizer = Synthesizer());

    explicit MusicLibrary(std::map<std::string, MusicTrack, std::less<>> tracks,
                          Synthesizer synthesizer = Synthesizer());
    MusicLibrary(MusicLibrary&& other) noexcept;
    MusicLibrary& operator=(MusicLibrary&&) = delete;
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;

    /// The loop of the track called `name`, rendered on the first call (which takes a while:
    /// a tenth of a second or so) and the same object later. Null when there is no such track.
    std::shared_ptr<const MusicLoop> Loop(std::string_view name) const;
    /// The loop if it has been rendered already, else null; never renders.
    std::shared_ptr<const MusicLoop> RenderedLoop(std::string_view name) const;
    /// A silent loop as long as the track's, made without rendering; null when there is none.
    std::shared_ptr<const MusicLoop> StandIn(std::string_view name) const;

    /// Renders one loop not rendered yet, the one last preferred whenever there is one, else the
    /// first in name order; false when every loop is rendered already. A worker calls it until it
    /// says false, or until it is told to stop.
    bool RenderNext() const;
    /// Asks RenderNext, wherever it runs, to render `name` next: the track a scene waits for.
    void Prefer(std::string_view name) const;
    /// The loop RenderNext renders next, "" when every one is rendered.
    std::string NextToRender() const;

    bool Contains(std::string_view name) const { return tracks_.contains(name); }
    /// Every track name, sorted.
    std::vector<std::string> Names() const;
    /// The memory the rendered loops' samples take now, in bytes.
    std::size_t RenderedBytes() const;

private:
    std::map<std::string, MusicTrack, std::less<>> tracks_;
    Synthesizer synthesizer_;
    mutable std::mutex cacheMutex_;
    mutable std::map<std::string, std::shared_ptr<const MusicLoop>, std::less<>> cache_;
    mutable std::string preferred_;  // under cacheMutex_
};

}  // namespace engine
