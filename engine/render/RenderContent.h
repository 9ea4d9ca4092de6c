#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/ParticleEffectData.h"

namespace engine {

class Engine;

/// The drawing layer's data files (materials and particle effects) read once from a content
/// folder and shared. A file that fails is logged once with its field and then reads as null.
/// The renderer provides one; without a renderer, components use Fallback().
class RenderContent {
public:
    explicit RenderContent(std::filesystem::path contentDir);

    /// The material at `contentPath` (e.g. "materials/ghost.json"), or null.
    std::shared_ptr<const Material> GetMaterial(const std::string& contentPath);
    /// The particle effect at `contentPath` (e.g. "effects/hit.json"), or null.
    std::shared_ptr<const ParticleEffectData> GetEffect(const std::string& contentPath);

    const std::filesystem::path& ContentDir() const { return contentDir_; }

    /// The one `engine` provides, else Fallback().
    static RenderContent& For(const Engine& engine);
    /// Shared content of the game's own content folder, for engines without a renderer.
    static RenderContent& Fallback();

private:
    template <class T, class Loader>
    std::shared_ptr<const T> Get(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                 const std::string& contentPath, Loader load);

    std::filesystem::path contentDir_;
    std::unordered_map<std::string, std::shared_ptr<const Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleEffectData>> effects_;
};

}  // namespace engine
