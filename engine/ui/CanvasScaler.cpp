/*
 * Works out how many reference pixels one canvas unit covers, from a constant or from the frame's
 * size against a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenLayer.h"

namespace engine {
namespace {

// Floor for both modes, since Canvas::UnitRect divides by the factor.
constexpr float kSmallestScale = 1e-4f;

}  // namespace

float CanvasScaler::ScreenSizeFactor(Vec2 frameSize, Vec2 referenceResolution, float match) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(frameSize.x / referenceResolution.x);
    const float logHeight = std::log2(frameSize.y / referenceResolution.y);
    // Frame 720 × 1200, reference 360 × 1200, match 0.5: the logs are 1 and 0, the blend 0.5, the
    // factor about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::ScaleFactor() const {
    if (ScaleMode == CanvasScaleMode::Constant) return std::max(ConstantScale, kSmallestScale);
    const Vec2 frame(static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight));
    return std::max(ScreenSizeFactor(frame, ReferenceResolution, MatchWidthOrHeight), kSmallestScale);
}

}  // namespace engine
