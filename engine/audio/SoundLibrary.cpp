/*
 * Loads a folder of JSON recipes into a map keyed by clip name and renders a clip from it the
 * first time that clip is asked for. The recipes are left unchanged once the library is built, so
 * lookups read them without a lock. Only the clip cache grows afterwards, and its mutex guards it.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/Log.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/scene/ContentRoot.h"

namespace engine {

SoundLibrary SoundLibrary::LoadFolder(const std::filesystem::path& folder, Synthesizer synthesizer) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        throw SoundRecipeError(folder.string() + ": cannot list the sound folder: " + error.message());
    }
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    for (const auto& entry : entries) {
        // The extension must match exactly, so "gem.JSON" is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Named as the folder and the file ("sounds/gem.json"), not the machine's full path.
        const std::string source = ContentDisplayPath(folder, entry.path().filename().string());
        // SoundPlayer::ClipName takes the stem the same way, which is what makes its names match
        // these keys.
        recipes.emplace(entry.path().stem().string(), LoadSoundRecipe(entry.path(), source));
    }
    return SoundLibrary(std::move(recipes), synthesizer);
}

SoundLibrary::SoundLibrary(std::map<std::string, SoundRecipe, std::less<>> recipes, Synthesizer synthesizer)
    : recipes_(std::move(recipes)), synthesizer_(synthesizer) {}

// Written by hand because a mutex cannot be moved; the new library gets its own. The recipes move
// before the lock is taken, so no other thread may be using `other`.
SoundLibrary::SoundLibrary(SoundLibrary&& other) noexcept
    : recipes_(std::move(other.recipes_)), synthesizer_(other.synthesizer_) {
    std::lock_guard lock(other.cacheMutex_);
    cache_ = std::move(other.cache_);
}

std::shared_ptr<const SoundClip> SoundLibrary::Clip(std::string_view name) const {
    const auto recipe = recipes_.find(name);
    if (recipe == recipes_.end()) {
        std::string known;
        for (const auto& [knownName, unused] : recipes_) known += " " + knownName;
        LogWarning("SOUND MISSING: no recipe called \"" + std::string(name) + "\"; known:" + known);
        return nullptr;
    }
    // Held while rendering too, so two threads asking for the same new clip render it once.
    std::lock_guard lock(cacheMutex_);
    auto cached = cache_.find(name);
    if (cached == cache_.end()) {
        cached = cache_.emplace(recipe->first, synthesizer_.RenderClip(recipe->first, recipe->second)).first;
    }
    return cached->second;
}

const SoundRecipe* SoundLibrary::Recipe(std::string_view name) const {
    const auto recipe = recipes_.find(name);
    return recipe == recipes_.end() ? nullptr : &recipe->second;
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, unused] : recipes_) names.push_back(name);
    return names;
}

}  // namespace engine
