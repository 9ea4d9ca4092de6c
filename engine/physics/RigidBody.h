#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PlacementMark.h"
#include "engine/settings/Settings.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

/// How a body moves: pushed by forces and contacts, moved only by its velocity, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };

/// BodyType as scene files name it.
template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::string_view, 3> kNames{"dynamic", "kinematic", "static"};
};

/// The physics body of an entity (one per entity). Its shapes are the Colliders on the entity
/// and on descendants that have no body of their own. The body is made when the component first
/// becomes live, switched off while it is not live and destroyed when the component is removed.
/// After each physics step a moving body writes its x, y and (unless FixedRotation) its turn
/// about z into the entity; moving the entity by hand moves the body before the next step.
/// The settings are read when the body is made; change them later through the setters.
/// Needs a PhysicsWorld provided to the engine.
class RigidBody : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "RigidBody";

    /// Setting "BodyType".
    BodyType Type = BodyType::Dynamic;
    /// Setting "Mass", in kilograms; the body's mass whatever the size of its shapes.
    float BodyMass = 1.0f;
    /// Setting: how strongly the world's gravity pulls this body (0: not at all).
    float GravityScale = 1.0f;
    /// Setting: how fast the body's velocity fades on its own, per second.
    float LinearDamping = 0.0f;
    /// Setting: the body never turns.
    bool FixedRotation = false;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("BodyType", &RigidBody::Type), Field("Mass", &RigidBody::BodyMass),
                      Field("GravityScale", &RigidBody::GravityScale),
                      Field("LinearDamping", &RigidBody::LinearDamping),
                      Field("FixedRotation", &RigidBody::FixedRotation));
    }

    /// Destroys the body if OnRemove has not.
    ~RigidBody() override;

    /// The body's velocity in world units per second; zero while it has no body.
    Vec2 Velocity() const;
    /// Sets the velocity at once. Logs and does nothing while the component has no body.
    void SetVelocity(Vec2 velocity);
    /// Pushes with a continuous force (newtons, world axes) over the next physics step only.
    /// Forces added before one step add up. Logs and does nothing while there is no body.
    void AddForce(Vec2 force);
    /// Changes the momentum at once by `impulse` (newton seconds, world axes): the velocity
    /// changes by impulse / Mass(). Logs and does nothing while there is no body.
    void AddImpulse(Vec2 impulse);
    /// The body's mass in kilograms, as set.
    float Mass() const { return BodyMass; }
    /// Sets the mass; a mass that is not above zero is refused with a log line.
    void SetMass(float mass);
    /// Changes how the body moves; its contacts end and begin again as Box2D sees them anew.
    void SetType(BodyType type);
    /// Changes how strongly gravity pulls the body, from the next step on.
    void SetGravityScale(float scale);
    /// The body exists and simulates (the component is live).
    bool IsSimulated() const;

    /// Makes the body the first time (adopting the live shapes below it), else switches it on.
    void OnEnable() final;
    /// Switches the body off; its shapes' contacts end with no end call.
    void OnDisable() final;
    /// Destroys the body; shapes that stay live move to an outer body or one of their own.
    void OnRemove() final;

private:
    // The world keeps its Box2D body in the component itself, so a step reaches it without a
    // lookup.
    friend class PhysicsWorld;

    /// The world is going away and takes its bodies along: this component has no body now.
    void ForgetWorld();

    bool HasBody(const char* action) const;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> shapes_;  // the colliders whose fixtures sit on this body
    PlacementMark mark_;
    bool warnedNoWorld_ = false;
};

}  // namespace engine
