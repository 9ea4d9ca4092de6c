/*
 * Turns a raster's pieces into quads held in draw order, tests whether a quad hides an area, and
 * replays the quads on an SDL renderer.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/render/TextureSource.h"

namespace engine {

// Any turn gives false, even where the quad would still hide the area; edges that exactly meet the
// area's count as covering.
bool SpriteDraw::Covers(const SDL_Rect& area) const {
    return opaque && color.a == 255 && angle == 0.0 && destination.x <= static_cast<float>(area.x) &&
           destination.y <= static_cast<float>(area.y) &&
           destination.x + destination.w >= static_cast<float>(area.x + area.w) &&
           destination.y + destination.h >= static_cast<float>(area.y + area.h);
}

void SpriteBatch::AddPicture(const Raster& raster, const SDL_FRect& whole, double angle, SDL_Color color) {
    // Keeps the divisions below from dividing by zero.
    if (raster.width <= 0 || raster.height <= 0) return;
    const float sx = whole.w / static_cast<float>(raster.width);
    const float sy = whole.h / static_cast<float>(raster.height);
    const bool mirrorX = (raster.flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool mirrorY = (raster.flip & SDL_FLIP_VERTICAL) != 0;
    for (const RasterPiece& piece : raster.pieces) {
        // A piece the drawing still mirrors lands on the other side of the picture.
        const int left = mirrorX ? raster.width - piece.area.x - piece.area.w : piece.area.x;
        // In a raster 100 rows high, a piece 30 high at y 10 moves to 100 - 10 - 30 = 60.
        const int top = mirrorY ? raster.height - piece.area.y - piece.area.h : piece.area.y;
        SpriteDraw draw;
        draw.texture = piece.texture;
        draw.destination = {whole.x + static_cast<float>(left) * sx, whole.y + static_cast<float>(top) * sy,
                            static_cast<float>(piece.area.w) * sx, static_cast<float>(piece.area.h) * sy};
        draw.angle = angle;
        // SDL measures the pivot from each quad's own corner, so the pieces share the whole
        // picture's centre and turn as one. With `whole` at x 100, 80 wide, a piece at x 120 gets
        // 140 - 120 = 20.
        draw.center = {whole.x + whole.w * 0.5f - draw.destination.x, whole.y + whole.h * 0.5f - draw.destination.y};
        draw.flip = raster.flip;
        draw.color = color;
        draw.opaque = piece.opaque;
        Add(draw);
    }
}

void SpriteBatch::Submit(SDL_Renderer* renderer, std::size_t first) const {
    for (std::size_t i = first; i < draws_.size(); ++i) {
        const SpriteDraw& d = draws_[i];
        // These settings stay on the texture, which several draws may share, so each draw sets its
        // own.
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        // A faded opaque piece must still blend, or its alpha would have no effect.
        SDL_SetTextureBlendMode(d.texture, d.opaque && d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The plain copy is the fast path in every back end; turned or mirrored quads need Ex.
        if (d.angle == 0.0 && d.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, d.texture, nullptr, &d.destination);
        else
            SDL_RenderCopyExF(renderer, d.texture, nullptr, &d.destination, d.angle, &d.center, d.flip);
    }
}

}  // namespace engine
