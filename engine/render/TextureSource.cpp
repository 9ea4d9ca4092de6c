/*
 * Serves a whole texture as a one-piece raster, leaving the mirroring to whoever draws it.
 */
#include "engine/render/TextureSource.h"

namespace engine {

const Raster* TextureSource::GetRaster(const std::string& contentPath, int pixelWidth, int pixelHeight,
                                       SDL_RendererFlip mirror) {
    SDL_Texture* texture = GetTexture(contentPath, pixelWidth, pixelHeight);
    if (!texture) return nullptr;
    // One member raster backs every result, so a later successful call overwrites what an earlier
    // one returned.
    whole_.pieces.resize(1);
    RasterPiece& piece = whole_.pieces.front();
    piece.texture = texture;
    piece.opaque = false;
    SDL_QueryTexture(texture, nullptr, nullptr, &whole_.width, &whole_.height);
    piece.area = {0, 0, whole_.width, whole_.height};
    whole_.flip = mirror;
    return &whole_;
}

}  // namespace engine
