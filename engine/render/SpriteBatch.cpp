#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureSource.h"

namespace engine {
namespace {

// Draws reaching past this many target pixels from the corner are cut down to the frame before
// SDL sees them: its back ends turn destinations into ints, and the software one makes a
// surface of the whole destination to stretch into, so a picture magnified a millionfold (a
// tiny view of a large sprite) would overflow or ask for terabytes. Twice the tallest window,
// so the game's own pictures never take this path.
constexpr double kSafeExtent = 8192.0;
// A texel drawn wider than this is drawn on its own, cut to the frame: one texel is one colour,
// so cutting it changes nothing seen, where cutting a run of texels would squeeze them all.
constexpr double kWidestSharedTexel = 1024.0;

bool Oversized(const SDL_FRect& r) {
    const auto far = [](double v) { return std::fabs(v) > kSafeExtent; };
    return far(r.x) || far(r.y) || far(double(r.x) + r.w) || far(double(r.y) + r.h);
}

// Part of a draw along one axis: texels [texel, texel + texels) of the picture over target
// pixels [start, start + length).
struct Span {
    int texel;
    int texels;
    double start;
    double length;
};

// The spans of a draw of `texelCount` texels over [start, start + length) that cover
// [least, most], with texels counted from the far side when the draw is mirrored.
std::vector<Span> VisibleSpans(double start, double length, int texelCount, double least, double most, bool mirrored) {
    std::vector<Span> spans;
    const double texelLength = length / texelCount;
    const double from = std::max(start, least);
    const double to = std::min(start + length, most);
    if (from >= to || texelLength <= 0.0) return spans;
    const int first = std::clamp(static_cast<int>(std::floor((from - start) / texelLength)), 0, texelCount - 1);
    const int last = std::clamp(static_cast<int>(std::ceil((to - start) / texelLength)), first + 1, texelCount);
    const auto add = [&](int begin, int end, double spanStart, double spanEnd) {
        spans.push_back({mirrored ? texelCount - end : begin, end - begin, spanStart, spanEnd - spanStart});
    };
    if (texelLength <= kWidestSharedTexel) {
        add(first, last, start + first * texelLength, start + last * texelLength);
        return spans;
    }
    for (int texel = first; texel < last; ++texel)
        add(texel, texel + 1, std::max(start + texel * texelLength, least),
            std::min(start + (texel + 1) * texelLength, most));
    return spans;
}

// The draw cut to the pieces that can show on a target of `width` × `height`: of a turned draw,
// those within reach of the frame once turned back about its centre. Each piece turns about the
// same point as the whole, so together they land where the whole would.
void SubmitCut(SDL_Renderer* renderer, const SpriteDraw& d, int width, int height) {
    int texelsWide = 0;
    int texelsHigh = 0;
    if (SDL_QueryTexture(d.texture, nullptr, nullptr, &texelsWide, &texelsHigh) != 0 || texelsWide <= 0 ||
        texelsHigh <= 0)
        return;
    const double pivotX = double(d.destination.x) + d.center.x;
    const double pivotY = double(d.destination.y) + d.center.y;
    // The frame's middle, turned back to where it lies on the unturned picture; the frame's
    // circle around it, and a pixel more, is all that can show.
    const double radians = -d.angle * 3.14159265358979323846 / 180.0;
    const double fromPivotX = width * 0.5 - pivotX;
    const double fromPivotY = height * 0.5 - pivotY;
    const double middleX = pivotX + fromPivotX * std::cos(radians) - fromPivotY * std::sin(radians);
    const double middleY = pivotY + fromPivotX * std::sin(radians) + fromPivotY * std::cos(radians);
    const double reach = 0.5 * std::hypot(width, height) + 2.0;
    const std::vector<Span> columns = VisibleSpans(d.destination.x, d.destination.w, texelsWide, middleX - reach,
                                                   middleX + reach, (d.flip & SDL_FLIP_HORIZONTAL) != 0);
    const std::vector<Span> rows = VisibleSpans(d.destination.y, d.destination.h, texelsHigh, middleY - reach,
                                                middleY + reach, (d.flip & SDL_FLIP_VERTICAL) != 0);
    for (const Span& row : rows)
        for (const Span& column : columns) {
            const SDL_Rect source{column.texel, row.texel, column.texels, row.texels};
            const SDL_FRect piece{float(column.start), float(row.start), float(column.length), float(row.length)};
            const SDL_FPoint pivot{float(pivotX - column.start), float(pivotY - row.start)};
            SDL_RenderCopyExF(renderer, d.texture, &source, &piece, d.angle, &pivot, d.flip);
        }
}

}  // namespace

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
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        SDL_SetTextureBlendMode(d.texture, d.opaque && d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The plain copy is the fast path in every back end; turned or mirrored quads need Ex.
        if (Oversized(d.destination)) {
            int width = 0;
            int height = 0;
            if (SDL_GetRendererOutputSize(renderer, &width, &height) == 0) SubmitCut(renderer, d, width, height);
        } else if (d.angle == 0.0 && d.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, d.texture, nullptr, &d.destination);
        else
            SDL_RenderCopyExF(renderer, d.texture, nullptr, &d.destination, d.angle, &d.center, d.flip);
    }
}

}  // namespace engine
