#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/physics/OverlapMark.h"
#include "engine/physics/PlacementMark.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody;
class ShapeSink;

/// A collision shape on an entity. It belongs to the RigidBody of its own entity, else of the
/// nearest ancestor that has one (placed where the entity sits relative to that body's entity);
/// a shape with no body above it gets a static body of its own that follows its entity when the
/// entity is moved by hand. The shape is built, scaled by the entity's lossy scale, when the
/// component becomes live, and taken out of the world when it stops being live: switching it off
/// (SetEnabled(false)), deactivating or removing its entity ends its contacts with no end call.
/// Needs a PhysicsWorld provided to the engine.
class Collider : public Component {
public:
    /// Setting: a trigger reports overlaps and never pushes; a solid shape collides.
    bool IsTrigger = false;
    /// Setting: where the shape's centre sits relative to its entity, in the entity's units.
    Vec2 Offset{0.0f, 0.0f};
    /// Setting: a solid shape whose touches are reported as solid contacts while bodies pass
    /// through it (and it through them): a zone that must hear walls go by without stopping them.
    bool PassThrough = false;
    /// Setting: a solid shape that stops only what comes at it from one side. Zero (the default)
    /// is off; otherwise the direction, from the shape, of the side it stops things on: (0, 1)
    /// is a ledge that holds what lands on it and lets what rises from below pass up through.
    /// Whether a touch is stopped is decided when it begins and holds until it ends, so a body
    /// let through passes all the way. Its contacts are reported either way.
    Vec2 OneWay{0.0f, 0.0f};
    /// Setting: how much the shape holds what slides along it, from 0 (ice; a runner pressed
    /// against a wall slides down it) up; two touching shapes rub with the square root of
    /// the product of theirs.
    float Friction = 0.2f;

    /// Takes the shape out of its world if it is still in one.
    ~Collider() override;

    /// The body component this shape belongs to; null for a shape with a static body of its
    /// own, or while it is not in the world.
    RigidBody* AttachedBody() const { return owner_; }
    /// The shape is in the physics world and can touch others.
    bool IsAttached() const { return attached_; }
    /// Builds the shape again from its settings and the entity's current scale and place on its
    /// body; its contacts end silently and begin afresh if it still overlaps. No-op when not live.
    void Rebuild();

    /// Describes the shape to `sink` in the entity frame. Settings it cannot build are logged
    /// with the entity's path and add nothing.
    virtual void BuildShapes(ShapeSink& sink) const = 0;

    /// Puts the shape into the world (or leaves it waiting for the body above it to be made).
    void OnEnable() final;
    /// Takes the shape out of the world; its contacts end with no end call.
    void OnDisable() final;
    /// Takes the shape out of the world for good.
    void OnRemove() final;

protected:
    /// Logs that this shape's settings cannot be built: "<entity path>: <problem>".
    void ReportBadShape(std::string_view problem) const;

private:
    // The world keeps its Box2D handles in the shape itself, so a step and its contact pass
    // reach them without a lookup.
    friend class PhysicsWorld;
    friend class ContactBook;
    friend class SensorOverlaps;

    /// The world is going away and takes its bodies along: this shape is in no world now.
    void ForgetWorld();

    PhysicsWorld* world_ = nullptr;
    std::uint32_t id_ = 0;  // creation order in the world; orders contact pairs
    bool attached_ = false;
    RigidBody* owner_ = nullptr;
    b2Body* body_ = nullptr;     // the body the fixtures sit on (the owner's or our own)
    b2Body* ownBody_ = nullptr;  // the static body of a shape with no owner
    std::vector<b2Fixture*> fixtures_;
    PlacementMark mark_;  // for the own body only
    OverlapMark overlapMark_;
    bool warnedNoWorld_ = false;
};

/// The first collision shape of `entity`: the first Collider component attached, or null.
inline Collider* FirstCollider(const Entity& entity) { return entity.GetComponent<Collider>(); }

}  // namespace engine
