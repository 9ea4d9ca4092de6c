#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

#include <string>
#include <vector>

namespace engine {

/// One part of a rasterised picture that holds something: `area` is where it lies in the
/// picture, in raster pixels, and `texture` is exactly that big. Fully opaque parts are marked,
/// so they can be copied without blending.
struct RasterPiece {
    SDL_Texture* texture = nullptr;
    SDL_Rect area{0, 0, 0, 0};
    bool opaque = false;
};

/// A picture rasterised at `width` × `height`, kept as the pieces that hold anything: the
/// fully transparent rows of a layer that is mostly open water cost nothing to draw. `flip`
/// says which mirroring is still to be done when drawing (none when the raster is mirrored
/// already). No pieces: the picture is empty at that size.
struct Raster {
    int width = 0;
    int height = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<RasterPiece> pieces;
};

/// Textures for sprite files under content/, rasterised at a pixel size and cached.
/// The renderer provides one (Engine::Find<TextureSource>()).
class TextureSource {
public:
    virtual ~TextureSource() = default;
    /// The texture of `contentPath` (e.g. "sprites/pickups/gem.svg") at about `pixelWidth` ×
    /// `pixelHeight` (SVGs are rasterised at that size; PNGs load as they are). Null, with one
    /// log line per file, when the file cannot be loaded.
    virtual SDL_Texture* GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) = 0;
    /// The natural aspect (width / height) of the file's image, or 1 when unknown.
    virtual float AspectRatio(const std::string& contentPath) = 0;
    /// The picture as pieces, rasterised at `pixelWidth` × `pixelHeight` where the source can
    /// (then a piece is a plain copy) and mirrored as `mirror` says. Null when the file cannot be
    /// loaded. The result stays valid until the next call. This one serves the whole texture
    /// as one piece, to be mirrored when drawn.
    virtual const Raster* GetRaster(const std::string& contentPath, int pixelWidth, int pixelHeight,
                                    SDL_RendererFlip mirror);

private:
    Raster whole_;
};

}  // namespace engine
