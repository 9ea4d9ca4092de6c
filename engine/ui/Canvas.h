#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// The root of a user-interface subtree, drawn over the world in the 720 × 1200 reference
/// frame. Canvases draw in SortOrder (higher on top), then in the order they were created; a
/// canvas inside another canvas is only a part of the outer one.
class Canvas : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "Canvas";

    /// Canvases with a higher order draw later, on top, and take pointer input first.
    int SortOrder = 0;

    /// The settings scene files fill.
    static constexpr auto Settings() { return Fields(Field("SortOrder", &Canvas::SortOrder)); }

    /// Leaves the list of canvases.
    ~Canvas() override;

    /// Every canvas that has been created and not removed, in creation order.
    static const std::vector<Canvas*>& All();

    /// Reference pixels per canvas unit: the CanvasScaler's factor, or 1 without one.
    float ScaleFactor() const;
    /// The canvas's own rect in canvas units: the whole reference frame divided by the scale.
    UiRect UnitRect() const;
    /// Whether this canvas sits below another canvas.
    bool IsNested() const;

    /// Joins the list of canvases (All()).
    void OnCreate() override;
    /// Leaves the list of canvases.
    void OnRemove() override;

private:
    void Unlist();
    bool listed_ = false;
};

}  // namespace engine
