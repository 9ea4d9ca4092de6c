#include "engine/audio/SoundLibrary.h"

#include "engine/Log.h"
#include "engine/audio/RecipeFolder.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

SoundLibrary SoundLibrary::LoadFolder(const ContentFolder& content, std::string_view folder, Synthesizer synthesizer) {
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    ForEachRecipeFile(content, folder, "sound",
                      [&](std::string name, const std::filesystem::path& file, const std::string& source) {
                          recipes.emplace(std::move(name), LoadSoundRecipe(file, source));
                      });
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
    return Rendered(recipe->first, recipe->second);
}

bool SoundLibrary::RenderNext() const {
    for (const auto& [name, recipe] : recipes_) {
        {
            std::lock_guard lock(cacheMutex_);
            if (cache_.contains(name)) continue;
        }
        Rendered(name, recipe);
        return true;
    }
    return false;
}

// A clip is rendered outside the lock, so one being made on a worker holds up no one asking for
// another. Two threads asking for the same new clip may both render it; the first one stored is
// kept and handed to both, so every caller still gets the same object.
std::shared_ptr<const SoundClip> SoundLibrary::Rendered(const std::string& name, const SoundRecipe& recipe) const {
    {
        std::lock_guard lock(cacheMutex_);
        if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
    }
    auto clip = synthesizer_.RenderClip(name, recipe);
    std::lock_guard lock(cacheMutex_);
    return cache_.emplace(name, std::move(clip)).first->second;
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
