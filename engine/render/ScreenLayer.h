#pragma once

#include <cmath>

#include "engine/Math.h"

struct SDL_Renderer;

namespace engine {

/// The fixed portrait reference the game draws to; the window shows it letterboxed.
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1200;

/// Where the 720 × 1200 reference frame lands on the surface being drawn: a target pixel is
/// origin + reference pixel × scale. The software path draws straight into the window at the
/// letterbox's scale, so pictures are rasterised at the size they are shown instead of being
/// shrunk every frame; captures and the GPU path draw at the reference size (scale 1).
struct FrameMapping {
    float scale = 1.0f;
    Vec2 origin{0.0f, 0.0f};  // whole target pixels

    Vec2 ToTarget(Vec2 reference) const { return origin + reference * scale; }
    Vec2 ToReference(Vec2 target) const { return (target - origin) / scale; }
    /// The frame's extent on the target, in whole pixels.
    int Width() const { return SaturatingRound(kReferenceWidth * scale); }
    int Height() const { return SaturatingRound(kReferenceHeight * scale); }
};

/// Something drawn over the world, after the world and before the frame is shown. The user
/// interface is one.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    /// Draws into the current render target of `renderer`, where the reference frame lies as
    /// `frame` says: a layer laid out in reference pixels maps its rectangles through it and
    /// asks for pictures at the mapped size.
    virtual void DrawScreen(SDL_Renderer* renderer, const FrameMapping& frame) = 0;
};

}  // namespace engine
