#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/settings/Settings.h"

namespace game {

class GameManager;
class ObjectManagerScript;

/// The swimmer: driven forward by a steady force, diving while the screen is held and rising
/// when it is let go, tilting toward a pose for each, kept inside a vertical band. Its contacts
/// decide what enemies, cave walls, pickups, the finish and the wave markers do to it.
class PlayerScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerScript";

    /// The band the swimmer is kept in.
    static constexpr float kBandLower = -9.3f;
    static constexpr float kBandUpper = 9.3f;
    static constexpr float kForwardFactor = 40.0f;
    static constexpr float kDeadAnimationSpeed = 0.25f;
    static constexpr float kDamageCooldown = 0.7f;
    static constexpr float kWaterEnterCooldown = 3.0f;
    static constexpr engine::Vec2 kKnockBack{-3.0f, 0.0f};

    engine::Ref<ObjectManagerScript> _OMS;
    engine::Ref<engine::Entity> ParticleHit;
    engine::Ref<engine::ParticleEffect> ParticleDead;
    engine::Ref<engine::ParticleEffect> ParticleFinish;
    float RotationSpeed = 0.0f;
    engine::Ref<GameManager> _GameManager;
    engine::Ref<engine::Entity> CollisionParrent;
    bool limit = true;
    float ForceUp = 0.0f;
    float ForceDown = 0.0f;
    float MovementSpeed = 0.0f;
    float WaweOffSeconds = 5.0f;
    float WaweOnSeconds = 0.7f;
    engine::Ref<engine::SoundPlayer> WaweAudioObject;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("_OMS", &PlayerScript::_OMS), Field("ParticleHit", &PlayerScript::ParticleHit),
            Field("ParticleDead", &PlayerScript::ParticleDead), Field("ParticleFinish", &PlayerScript::ParticleFinish),
            Field("RotationSpeed", &PlayerScript::RotationSpeed), Field("_GameManager", &PlayerScript::_GameManager),
            Field("CollisionParrent", &PlayerScript::CollisionParrent), Field("limit", &PlayerScript::limit),
            Field("ForceUp", &PlayerScript::ForceUp), Field("ForceDown", &PlayerScript::ForceDown),
            Field("MovementSpeed", &PlayerScript::MovementSpeed),
            Field("WaweOffSeconds", &PlayerScript::WaweOffSeconds),
            Field("WaweOnSeconds", &PlayerScript::WaweOnSeconds),
            Field("WaweAudioObject", &PlayerScript::WaweAudioObject));
    }

    /// An instant downward impulse of `force` (the entry gate's push into the water).
    void AddForceEffect(float force);
    /// Starts the 3 seconds of protection from cave walls that follow entering the water.
    void StartWaterEnterCoolDown();
    /// Kills the swimmer through the game manager (all hearts at once).
    void Die();

    bool IsDead() const { return _dead; }
    /// The player holds the dive this frame (what turns the swimmer down).
    bool IsDiving() const { return DiveInput(); }
    bool HasFinished() const { return finish; }
    bool CanTakeCaveDamage() const { return getDamage; }

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(const engine::TriggerContact& contact) override;
    void OnSolidBegin(const engine::SolidContact& contact) override;

private:
    // The screen held (a finger, the mouse), Space, Up or W, or a game controller's A.
    bool DiveInput() const;
    void TurnToward(engine::Quat pose, float dt);
    void Push(engine::Vec2 force);
    static void DisableFirstShape(engine::Entity& entity);
    engine::Routine DamageCoolDown();
    engine::Routine WaterEnterCoolDown();

    engine::AnimationController* _animatorComponent = nullptr;
    engine::RigidBody* _rigidbodyComponent = nullptr;
    engine::Quat _rotationUp = engine::EulerDegrees(70, 90, 0);
    engine::Quat _rotationDown = engine::EulerDegrees(120, 90, 0);
    engine::Quat _rotationIdle = engine::EulerDegrees(89, 90, 0);
    bool _dead = false;
    bool finish = false;
    bool getDamage = true;
};

}  // namespace game
