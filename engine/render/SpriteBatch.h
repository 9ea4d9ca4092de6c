#pragma once

#include <SDL_render.h>

#include <vector>

namespace engine {

struct Raster;

/// One textured quad of the world pass, in target pixels.
struct SpriteDraw {
    SDL_Texture* texture = nullptr;
    SDL_FRect destination{0, 0, 0, 0};
    double angle = 0.0;       // clockwise on screen, as SDL counts it
    SDL_FPoint center{0, 0};  // what it turns about, from the destination's corner
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    /// Every texel fully opaque: drawn untinted and unfaded, it is copied without blending.
    bool opaque = false;

    /// Whether this draw paints every pixel of `area` over what was there.
    bool Covers(const SDL_Rect& area) const;
};

/// The world pass's draws in back-to-front order. Drawables add to it; the renderer submits it.
/// Its storage is kept from frame to frame, so a steady scene draws without allocating.
class SpriteBatch {
public:
    /// Appends a draw; a null texture is ignored.
    void Add(const SpriteDraw& draw) {
        if (draw.texture) draws_.push_back(draw);
    }
    /// Appends the pieces of `raster` laid over `whole` (where the whole picture goes), turned
    /// `angle` degrees clockwise about its centre and tinted `color`.
    void AddPicture(const Raster& raster, const SDL_FRect& whole, double angle, SDL_Color color);
    /// Forgets the draws, keeping the storage.
    void Clear() { draws_.clear(); }
    const std::vector<SpriteDraw>& Draws() const { return draws_; }
    /// Issues every draw on `renderer`'s current target, in order, from draw `first` on.
    void Submit(SDL_Renderer* renderer, std::size_t first = 0) const;

private:
    std::vector<SpriteDraw> draws_;
};

}  // namespace engine
