#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/WorldView.h"
#include "engine/settings/Settings.h"

namespace engine {

class Renderer;

/// An orthographic view of the world. The entity's x and y (plus Offset) are the centre of the view; its z
/// plays no part (depth orders sprites, not the camera). The renderer draws through the first
/// live camera.
class Camera : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "Camera";

    /// Drawn where nothing else is, and by a renderer without a live camera.
    static constexpr Color kDefaultBackground{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kDefaultViewHeight = 20.0f;
    /// The view heights a scene file may give: the shipped levels show 20 to 21.6 units, and
    /// a view a thousandth as tall still draws a picture a few million pixels across.
    static constexpr float kLeastViewHeight = 0.01f;
    static constexpr float kMostViewHeight = 10000.0f;

    /// World units visible from top to bottom; the width follows the 720:1200 frame (12 of 20).
    float ViewHeight = kDefaultViewHeight;
    Color Background = kDefaultBackground;
    /// Where the view's centre lies from the entity, in world units: a camera that follows a
    /// character exactly can still show it off centre (the swimmer sits in the left third).
    Vec2 Offset{0.0f, 0.0f};

    static constexpr auto Settings() {
        return Fields(Field("ViewHeight", &Camera::ViewHeight).Within(kLeastViewHeight, kMostViewHeight),
                      Field("Background", &Camera::Background), Field("Offset", &Camera::Offset));
    }

    /// This frame's mapping from world units to reference pixels. A ViewHeight that is not above
    /// zero counts as the default; one set by code past the bounds a file keeps to is held to them.
    WorldView View() const;
    /// A reference pixel (x right, y down) as a world point on the view's plane.
    Vec2 ReferenceToWorld(Vec2 reference) const { return View().ToWorld(reference); }
    /// A world point as a reference pixel.
    Vec2 WorldToReference(Vec2 world) const { return View().ToScreen(world); }

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The renderer it is drawn through sets and clears this as it adds and drops the camera.
    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
