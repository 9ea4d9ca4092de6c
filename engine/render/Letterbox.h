#pragma once

#include <algorithm>

#include "engine/Math.h"
#include "engine/render/ScreenLayer.h"

namespace engine {

/// Where the 720 × 1200 reference frame sits inside a window: scaled to fit, centred, with bars.
struct Letterbox {
    float scale = 1.0f;       // window pixels per reference pixel
    Vec2 origin{0.0f, 0.0f};  // window pixel of the reference frame's top-left corner

    static Letterbox Fit(int windowWidth, int windowHeight) {
        const float sx = static_cast<float>(windowWidth) / kReferenceWidth;
        const float sy = static_cast<float>(windowHeight) / kReferenceHeight;
        Letterbox box;
        box.scale = std::max(std::min(sx, sy), 1e-6f);
        box.origin = Vec2((windowWidth - kReferenceWidth * box.scale) * 0.5f,
                          (windowHeight - kReferenceHeight * box.scale) * 0.5f);
        return box;
    }
    /// A window point in reference pixels (may fall outside 0..720 × 0..1200 on a bar).
    Vec2 WindowToReference(Vec2 window) const { return (window - origin) / scale; }
    Vec2 ReferenceToWindow(Vec2 reference) const { return origin + reference * scale; }
};

}  // namespace engine
