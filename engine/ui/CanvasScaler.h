#pragma once

#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/settings/Settings.h"

namespace engine {

/// How a canvas maps its units to the reference frame.
enum class CanvasScaleMode {
    Constant,            // a fixed ScaleFactor
    ScaleWithScreenSize  // laid out for ReferenceResolution, scaled to fit the frame
};

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::string_view, 2> kNames{"constant", "scale_with_screen_size"};
};

/// Sits on a Canvas entity and sets how big one canvas unit is in reference pixels.
class CanvasScaler : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "CanvasScaler";

    /// Which rule sets the scale.
    CanvasScaleMode ScaleMode = CanvasScaleMode::Constant;
    /// Reference pixels per canvas unit in constant mode.
    float ConstantScale = 1.0f;
    /// The screen size the layout was made for, in scale_with_screen_size mode.
    Vec2 ReferenceResolution{720.0f, 1200.0f};
    /// 0 follows the width ratio, 1 the height ratio, between: a blend in log space.
    float MatchWidthOrHeight = 0.0f;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("ScaleMode", &CanvasScaler::ScaleMode),
                      Field("ConstantScale", &CanvasScaler::ConstantScale).Within(0.01, 100.0),
                      Field("ReferenceResolution", &CanvasScaler::ReferenceResolution).Within(1.0, 16384.0),
                      Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight).Within(0.0, 1.0));
    }

    /// The factor for the 720 × 1200 frame under the current settings; never 0 or negative.
    float ScaleFactor() const;

    /// The scale_with_screen_size rule: the geometric blend of frame / reference for width and
    /// height, weighted by `match` (clamped to 0..1). A non-positive reference size gives 1.
    static float ScreenSizeFactor(Vec2 frameSize, Vec2 referenceResolution, float match);
};

}  // namespace engine
