/*
 * Drives the pose's "air" flag from the runner's jump state and the body's vertical speed, so
 * leaving the ground without a jump can count too.
 */
#include "runner/RunnerLook.h"

#include <cmath>

#include "engine/Entity.h"
#include "engine/physics/RigidBody.h"
#include "runner/PlayerRunningScript.h"

namespace game {

void RunnerLook::OnStart() {
    runner_ = GetEntity().GetComponent<PlayerRunningScript>();
    body_ = GetEntity().GetComponent<engine::RigidBody>();
}

void RunnerLook::OnFrame() {
    if (!Pose || !runner_ || !body_) return;
    // The absolute value makes rising count like falling.
    const bool inAir = runner_->IsInAir() || std::fabs(body_->Velocity().y) > kFallingSpeed;
    Pose->SetBool("air", inAir);
}

}  // namespace game
