#pragma once

#include <string>

struct SDL_Texture;

namespace engine {

/// Textures for sprite files under content/, rasterised at a pixel size and cached.
/// The renderer provides one (Engine::Find<TextureSource>()).
class TextureSource {
public:
    virtual ~TextureSource() = default;
    /// The texture of `contentPath` (e.g. "sprites/pickups/gem.svg") at about `pixelWidth` ×
    /// `pixelHeight` (SVGs are rasterised at that size, rounded up to a cache bucket; PNGs load
    /// as they are). Null, with one log line per file, when the file cannot be loaded.
    virtual SDL_Texture* GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) = 0;
    /// The natural aspect (width / height) of the file's image, or 1 when unknown.
    virtual float AspectRatio(const std::string& contentPath) = 0;
};

}  // namespace engine
