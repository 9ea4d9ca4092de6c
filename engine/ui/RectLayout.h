#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Entity;

/// Places a UI entity inside its parent's rect (the canvas for a top-level element). Lengths
/// are canvas units, y down; anchors and pivot are fractions of a rect with (0, 0) its top-left.
///
/// The anchors mark two points of the parent rect. The element is as large as the span between
/// them plus Size (so with AnchorMin == AnchorMax, Size is simply its size; with anchors at the
/// parent's corners, Size is how much larger than the parent it is). Its Pivot point sits
/// Offset away from the point that same Pivot picks between the two anchors.
class RectLayout : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "RectLayout";

    Vec2 AnchorMin{0.5f, 0.5f};  ///< first anchor, a fraction of the parent rect
    Vec2 AnchorMax{0.5f, 0.5f};  ///< second anchor, a fraction of the parent rect
    Vec2 Pivot{0.5f, 0.5f};      ///< the point of this rect that Offset places, a fraction of it
    Vec2 Size{100.0f, 100.0f};   ///< the size beyond the span between the anchors, canvas units
    Vec2 Offset{0.0f, 0.0f};     ///< the pivot's distance from its anchor point, canvas units

    /// The settings scene files fill.
    static constexpr auto Settings() {
        // Fractions a little past the parent and sizes well past the 1200-pixel frame; the
        // shipped layouts keep to 0..1 and -180..1200.
        return Fields(Field("AnchorMin", &RectLayout::AnchorMin).Within(-10.0, 10.0),
                      Field("AnchorMax", &RectLayout::AnchorMax).Within(-10.0, 10.0),
                      Field("Pivot", &RectLayout::Pivot).Within(-10.0, 10.0),
                      Field("Size", &RectLayout::Size).Within(-16384.0, 16384.0),
                      Field("Offset", &RectLayout::Offset).Within(-16384.0, 16384.0));
    }

    /// This element's rect inside `parent`, in the parent's units.
    UiRect Place(const UiRect& parent) const;

    /// Where `entity` lies in the reference frame (reference pixels), through every layout up to
    /// its canvas; an entity without a RectLayout fills its parent. Empty when no canvas is above.
    static std::optional<UiRect> FrameRect(const Entity& entity);
};

}  // namespace engine
