#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"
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

/// Every sound recipe of a folder, read and checked once, rendered into clips on first request
/// and kept. Safe to share between threads.
class SoundLibrary {
public:
    /// Reads every *.json file directly inside `folder` of `content`; a clip is named after its
    /// file's stem ("gem" for gem.json). Throws SoundRecipeError, naming the file and field, on
    /// the first bad recipe or file leading outside the content folder, or naming the folder when
    /// it cannot be listed or leads outside.
    static SoundLibrary LoadFolder(const ContentFolder& content, std::string_view folder,
                                   Synthesizer synthesizer = Synthesizer());

    /// Builds a library from recipes already in memory, keyed by clip name.
    explicit SoundLibrary(std::map<std::string, SoundRecipe, std::less<>> recipes,
                          Synthesizer synthesizer = Synthesizer());

    SoundLibrary(SoundLibrary&& other) noexcept;
    SoundLibrary& operator=(SoundLibrary&&) = delete;
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    /// The clip called `name`, rendered on the first call and the same object on later ones.
    /// Logs the known names and returns null when there is no such recipe.
    std::shared_ptr<const SoundClip> Clip(std::string_view name) const;

    /// Renders the first clip, in name order, that is not rendered yet, and returns true; false
    /// when every clip is made. Clips are made this way ahead of their first play: one after
    /// another on a worker thread, or one a frame where there are no threads.
    bool RenderNext() const;

    /// Whether a recipe called `name` was loaded.
    bool Contains(std::string_view name) const { return recipes_.contains(name); }

    /// The recipe behind a clip, or null when there is none.
    const SoundRecipe* Recipe(std::string_view name) const;

    /// Every clip name, sorted.
    std::vector<std::string> Names() const;

private:
    std::shared_ptr<const SoundClip> Rendered(const std::string& name, const SoundRecipe& recipe) const;

    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    Synthesizer synthesizer_;
    mutable std::mutex cacheMutex_;
    mutable std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> cache_;
};

}  // namespace engine
