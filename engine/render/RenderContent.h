#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/ParticleEffectData.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

class Engine;

/// The drawing layer's data files (materials and particle effects) read once from a content
/// folder and shared. A file that fails is logged once with its field and then reads as null.
/// The renderer provides one; an engine that draws nothing is given one by whoever sets it up.
class RenderContent {
public:
    explicit RenderContent(std::filesystem::path contentDir);

    /// The material at `contentPath` (e.g. "materials/ghost.json"), or null.
    std::shared_ptr<const Material> GetMaterial(const std::string& contentPath);
    /// The particle effect at `contentPath` (e.g. "effects/hit.json"), or null; a flash effect
    /// comes Softened() while flashes are reduced.
    std::shared_ptr<const ParticleEffectData> GetEffect(const std::string& contentPath);

    /// Whether flash effects are played softened (an option of the player's); off at first.
    /// Effects already playing keep their look until they are played again.
    void SetFlashesReduced(bool reduced) { flashesReduced_ = reduced; }
    bool FlashesReduced() const { return flashesReduced_; }

    const std::filesystem::path& ContentDir() const { return content_.Root(); }

    /// The one `engine` provides, else one with no folder, whose every file reads as null
    /// with a warning naming it.
    static RenderContent& For(const Engine& engine);

private:
    template <class T, class Loader>
    std::shared_ptr<const T> Get(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                 const std::string& contentPath, Loader load);

    ContentFolder content_;
    std::unordered_map<std::string, std::shared_ptr<const Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleEffectData>> effects_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleEffectData>> softenedEffects_;
    bool flashesReduced_ = false;
};

}  // namespace engine
