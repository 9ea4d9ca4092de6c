#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/TextureSource.h"
#include "engine/settings/ContentRoot.h"

struct SDL_Renderer;

namespace engine {

/// A small TextureSource for when the renderer provides none: loads sprite files from the
/// content folder through SDL_image (SVGs rasterised at the asked size, rounded up to a
/// multiple of 64 pixels) and keeps them until the renderer changes or the cache is cleared.
class FallbackTextures : public TextureSource {
public:
    /// Reads sprite paths relative to `contentFolder`.
    explicit FallbackTextures(std::filesystem::path contentFolder);
    /// Destroys every texture; the renderer must still exist.
    ~FallbackTextures() override;
    FallbackTextures(const FallbackTextures&) = delete;
    FallbackTextures& operator=(const FallbackTextures&) = delete;

    /// The renderer textures are made for; a different one drops every texture made so far.
    void SetRenderer(SDL_Renderer* renderer);
    /// Loads from `contentFolder` from now on; drops every texture made so far.
    void SetContentFolder(std::filesystem::path contentFolder);
    /// Destroys every texture; call before the renderer goes away.
    void Clear();

    /// Null without a renderer, or (with one log line per file) when the file cannot be loaded.
    SDL_Texture* GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) override;
    /// Width / height of the file's own image; 1 when it cannot be read.
    float AspectRatio(const std::string& contentPath) override;

private:
    using Key = std::tuple<std::string, int, int>;

    SDL_Texture* Load(const std::string& contentPath, int width, int height);
    // The picture's surface at `width` × `height` (an SVG's own size at 0 × 0), or null with
    // the reason in `problem`: the file is refused, past the picture limits, or unreadable.
    SDL_Surface* LoadSurface(const std::string& contentPath, int width, int height, std::string& problem) const;

    ContentFolder contentFolder_;
    SDL_Renderer* renderer_ = nullptr;
    std::map<Key, SDL_Texture*> textures_;
    std::map<std::string, float> aspects_;
    std::set<std::string> failed_;
};

}  // namespace engine
