/*
 * Works out the view from the entity's position at each call, and adds the camera to the renderer
 * or drops it as the component goes live or off.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

WorldView Camera::View() const {
    const Vec3 position = GetEntity().Position();
    // A height of 0.001 is held to 0.01, while 0 or -5 gives 20.
    const float height =
        ViewHeight > 0.0f ? std::clamp(ViewHeight, kLeastViewHeight, kMostViewHeight) : kDefaultViewHeight;
    return WorldView::Centered(Vec2(position.x, position.y) + Offset, height);
}

Camera::~Camera() {
    // Null once the renderer has dropped the camera, so nothing is removed twice after OnDisable.
    if (renderer_) renderer_->RemoveCamera(*this);
}

void Camera::OnEnable() {
    if (ViewHeight <= 0.0f)
        LogWarning(GetEntity().Path() + ": Camera ViewHeight must be above 0 (is " + std::to_string(ViewHeight) +
                   "); drawing with " + std::to_string(kDefaultViewHeight));
    if (Renderer* renderer = GetEngine().Find<Renderer>()) renderer->AddCamera(*this);
}

void Camera::OnDisable() {
    if (renderer_) renderer_->RemoveCamera(*this);
}

}  // namespace engine
