/*
 * Ties a collider's life as a component to the physics world: enabling attaches its shape,
 * disabling detaches it, and removal or destruction makes the world forget it.
 */
#include "engine/physics/Collider.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->ForgetCollider(*this);
}

void Collider::OnEnable() {
    // A world this collider already belongs to wins over the engine's current one.
    PhysicsWorld* world = world_ ? world_ : GetEngine().Find<PhysicsWorld>();
    if (!world) {
        if (!warnedNoWorld_)
            LogWarning(
                GetEntity().Path() +
                ": collider has no physics world; call engine.Provide<PhysicsWorld>(&world) before placing shapes");
        warnedNoWorld_ = true;
        return;
    }
    world->AttachCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->DetachCollider(*this);
}

void Collider::OnRemove() {
    if (world_) world_->ForgetCollider(*this);
}

void Collider::Rebuild() {
    if (!world_ || !attached_) return;
    world_->DetachCollider(*this);
    world_->AttachCollider(*this);
}

// Clears the handles without destroying anything, since the bodies go with the world. With world_
// null, the destructor makes no call into it.
void Collider::ForgetWorld() {
    world_ = nullptr;
    attached_ = false;
    owner_ = nullptr;
    body_ = ownBody_ = nullptr;
    fixtures_.clear();
}

void Collider::ReportBadShape(std::string_view problem) const {
    LogWarning(GetEntity().Path() + ": " + std::string(problem));
}

}  // namespace engine
