/*
 * Loads materials and particle effects by content path and hands out shared, read-only objects.
 * Both kinds go through one cached lookup, which turns an absent folder, an unfound path or a
 * failed load into a logged warning and a remembered null. Softened flash effects are derived from
 * the loaded ones and kept in a cache of their own, so the unsoftened originals stay available.
 */
#include "engine/render/RenderContent.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

RenderContent::RenderContent(std::filesystem::path contentDir) : content_(std::move(contentDir)) {}

template <class T, class Loader>
std::shared_ptr<const T> RenderContent::Get(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                            const std::string& contentPath, Loader load) {
    // An empty path means nothing was asked for: null, with no warning and no cache entry.
    if (contentPath.empty()) return nullptr;
    if (auto found = cache.find(contentPath); found != cache.end()) return found->second;
    std::shared_ptr<const T> shared;
    if (content_.Empty()) {
        LogWarning(contentPath + ": not read, this engine was given no content folder");
    } else if (const ContentLookup file = content_.Find(contentPath); !file.Ok()) {
        LogWarning(contentPath + ": " + file.problem);
    } else {
        std::string error;
        std::optional<T> loaded = load(file.path, contentPath, error);
        if (loaded)
            shared = std::make_shared<const T>(std::move(*loaded));
        else
            LogWarning(error);
    }
    cache.emplace(contentPath, shared);  // a failure is remembered too: one line per file
    return shared;
}

std::shared_ptr<const Material> RenderContent::GetMaterial(const std::string& contentPath) {
    return Get(materials_, contentPath, &Material::Load);
}

std::shared_ptr<const ParticleEffectData> RenderContent::GetEffect(const std::string& contentPath) {
    std::shared_ptr<const ParticleEffectData> effect = Get(effects_, contentPath, &ParticleEffectData::Load);
    // The flag is read on each call, so switching it changes what the next call returns; the two
    // versions live side by side.
    if (!effect || !effect->flash || !flashesReduced_) return effect;
    // operator[] makes a null slot on first use, which the next line fills, so each path is
    // softened once.
    auto& softened = softenedEffects_[contentPath];
    if (!softened) softened = std::make_shared<const ParticleEffectData>(effect->Softened());
    return softened;
}

RenderContent& RenderContent::For(const Engine& engine) {
    if (RenderContent* provided = engine.Find<RenderContent>()) return *provided;
    // Nothing is ever read through it, so sharing it between engines shares no content.
    static RenderContent none{std::filesystem::path()};
    return none;
}

}  // namespace engine
