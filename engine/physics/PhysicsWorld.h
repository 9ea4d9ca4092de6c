#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Subsystem.h"
#include "engine/physics/PlacementMark.h"

class b2Body;
class b2World;

namespace engine {

class Collider;
class ContactBook;
class Entity;
class RigidBody;
class SensorOverlaps;

/// The 2D physics of every open scene, on a Box2D world. Add it with engine.AddSubsystem(world)
/// and make it findable with engine.Provide<PhysicsWorld>(&world) before physics components go
/// live. It should outlive the engine; destroyed first, it withdraws itself from the running
/// engine and its components go quiet.
/// Each physics step: bodies and bodiless shapes whose entities were moved by hand are placed
/// there, the world steps, moving bodies write their placement back into their entities, and the
/// step's contacts go out to the components (see ContactBook).
class PhysicsWorld : public Subsystem {
public:
    /// Earth's pull, straight down.
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
    /// Box2D solver passes per step: more is stiffer and slower.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// An empty world pulled by `gravity`.
    explicit PhysicsWorld(Vec2 gravity = kDefaultGravity);
    /// Lets go of its components and withdraws itself from the running engine, if any.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of gravity in world units per second squared.
    Vec2 Gravity() const;
    /// Takes effect from the next step.
    void SetGravity(Vec2 gravity);

    /// Runs one physics step of `step` seconds and delivers its contacts.
    void OnPhysicsWorldStep(float step) override;

    /// The Box2D world, for queries this layer does not wrap (ray casts, area queries, tests).
    /// Create and destroy bodies and fixtures only through the components.
    b2World& Box2D() { return *world_; }
    const b2World& Box2D() const { return *world_; }

    /// The Box2D body of `body`, or null while it has none.
    static b2Body* BodyOf(const RigidBody& body);
    /// The Box2D body the fixtures of `collider` sit on, or null while it is not in the world.
    static b2Body* BodyOf(const Collider& collider);

private:
    // What the shapes and bodies ask of the world as they go live and quiet: not for game code.
    friend class Collider;
    friend class RigidBody;
    class Listener;

    // --- for the components ---------------------------------------------------------------
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void ForgetCollider(Collider& collider);
    void MakeLive(RigidBody& body);
    void MakeDormant(RigidBody& body);
    void DestroyBody(RigidBody& body, bool reattachShapes);
    void ApplyMass(RigidBody& body);
    void ChangeType(RigidBody& body);

    // --- inside ---------------------------------------------------------------------------
    void Register(Collider& collider);
    void BuildFixtures(Collider& collider, const Entity& bodyEntity);
    void AdoptShapes(RigidBody& body);
    void ForgetContacts(Collider& collider);
    void PushHandMoves();
    void ShiftScrollingScenery();
    void WriteBack();

    std::unique_ptr<ContactBook> book_;
    std::unique_ptr<SensorOverlaps> overlaps_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;  // last: destroyed first, while the listener still exists
    std::uint32_t nextColliderId_ = 1;
    std::vector<Collider*> colliders_;           // every collider that found this world
    std::vector<RigidBody*> bodies_;             // every body component with a Box2D body
    std::vector<Collider*> ownBodies_;           // colliders attached through a static body of their own
    std::vector<const b2Body*> movedOwnBodies_;  // scratch: the own bodies moved by hand this step
    struct HandPlacement {
        const Entity* entity;
        b2Body* body;
        PlacementMark* mark;
        Vec3 position;  // where the entity now is
        Quat rotation;
        bool ownBody;
        bool scrolled = false;  // carried by the shift of the broad phase this step
    };
    std::vector<HandPlacement> placements_;  // scratch: the bodies whose entities were moved by hand
    std::vector<const b2Body*> scrolled_;    // scratch: the scenery shifted with the origin, sorted
};

}  // namespace engine
