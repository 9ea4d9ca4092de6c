#include "engine/render/SpriteBatch.h"

namespace engine {

void SpriteBatch::Submit(SDL_Renderer* renderer) const {
    for (const SpriteDraw& d : draws_) {
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        // The plain copy is the fast path in every back end; turned or mirrored quads need Ex.
        if (d.angle == 0.0 && d.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, d.texture, nullptr, &d.destination);
        else
            SDL_RenderCopyExF(renderer, d.texture, nullptr, &d.destination, d.angle, nullptr, d.flip);
    }
}

}  // namespace engine
