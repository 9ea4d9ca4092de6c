#include "world/cameras/FollowObjectScipt.h"

namespace game {

// With no target (unset, or removed) the camera stays where it is.
void FollowObjectScipt::OnLateFrame() {
    engine::Entity* target = ObjectToFollow.Get();
    if (!target) return;
    engine::Entity& self = GetEntity();
    const engine::Vec3 goal = target->Position();
    engine::Vec3 position = self.Position();
    if (FollowX) position.x = goal.x;
    // The band is tested on the camera's own height before the copy, and never clamps it.
    if (FollowY && (!Bounds || (MinY <= position.y && position.y <= MaxY))) position.y = goal.y;
    if (FollowZ) position.z = goal.z;
    self.SetPosition(position);
}

void FollowObjectScipt::ResetYAxis() {
    engine::Entity& self = GetEntity();
    self.SetPosition({self.Position().x, 0.0f, kResetDepth});
}

}  // namespace game
