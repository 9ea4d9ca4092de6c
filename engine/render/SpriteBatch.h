#pragma once

#include <SDL_render.h>

#include <vector>

namespace engine {

/// One textured quad of the world pass, in reference pixels.
struct SpriteDraw {
    SDL_Texture* texture = nullptr;
    SDL_FRect destination{0, 0, 0, 0};
    double angle = 0.0;  // clockwise on screen, as SDL counts it
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
};

/// The world pass's draws in back-to-front order. Drawables add to it; the renderer submits it.
/// Its storage is kept from frame to frame, so a steady scene draws without allocating.
class SpriteBatch {
public:
    /// Appends a draw; a null texture is ignored.
    void Add(const SpriteDraw& draw) {
        if (draw.texture) draws_.push_back(draw);
    }
    /// Forgets the draws, keeping the storage.
    void Clear() { draws_.clear(); }
    const std::vector<SpriteDraw>& Draws() const { return draws_; }
    /// Issues every draw on `renderer`'s current target, in order.
    void Submit(SDL_Renderer* renderer) const;

private:
    std::vector<SpriteDraw> draws_;
};

}  // namespace engine
