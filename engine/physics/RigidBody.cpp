/*
 * Drives an entity's physics body from its component's life cycle. Enabling looks up the physics
 * world if none is held yet and asks it to make the body live; disabling and removal go through
 * that same world, while velocity, forces and gravity go straight to body_. Mass, type and gravity
 * are stored first and passed on if a body exists, so values set earlier are there when it is
 * made.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() {
    // Normally gone in OnRemove; this only covers a body component destroyed without it.
    if (world_) world_->DestroyBody(*this, false);
}

void RigidBody::OnEnable() {
    if (!world_) world_ = GetEngine().Find<PhysicsWorld>();
    if (!world_) {
        if (!warnedNoWorld_)
            LogWarning(
                GetEntity().Path() +
                ": RigidBody has no physics world; call engine.Provide<PhysicsWorld>(&world) before placing bodies");
        warnedNoWorld_ = true;
        return;
    }
    world_->MakeLive(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->MakeDormant(*this);
}

void RigidBody::OnRemove() {
    if (world_) world_->DestroyBody(*this, true);
}

// A switched-off body still exists: Velocity() can read it, while SetVelocity and the pushes are
// refused.
bool RigidBody::IsSimulated() const { return body_ && body_->IsEnabled(); }

void RigidBody::ForgetWorld() {
    // With both pointers null, a later disable, removal or destruction does nothing, and the next
    // enable looks for a world again.
    world_ = nullptr;
    body_ = nullptr;
    shapes_.clear();
}

bool RigidBody::HasBody(const char* action) const {
    if (IsSimulated()) return true;
    LogWarning(GetEntity().Path() + ": RigidBody " + action +
               " needs a simulated body (the component is not live, or no physics world was provided)");
    return false;
}

Vec2 RigidBody::Velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2(0.0f); }

void RigidBody::SetVelocity(Vec2 velocity) {
    if (HasBody("SetVelocity")) body_->SetLinearVelocity(ToB2(velocity));
}

void RigidBody::AddForce(Vec2 force) {
    if (HasBody("AddForce")) body_->ApplyForceToCenter(ToB2(force), true);
}

void RigidBody::AddImpulse(Vec2 impulse) {
    if (HasBody("AddImpulse")) body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void RigidBody::SetMass(float mass) {
    // Negated so that NaN, which is not above 0 either, is refused too.
    if (!(mass > 0.0f)) {
        LogWarning(GetEntity().Path() + ": RigidBody mass must be above 0, not " + std::to_string(mass));
        return;
    }
    BodyMass = mass;
    if (body_) world_->ApplyMass(*this);
}

void RigidBody::SetType(BodyType type) {
    Type = type;
    if (body_) world_->ChangeType(*this);
}

void RigidBody::SetGravityScale(float scale) {
    GravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

}  // namespace engine
