/*
 * Steers the swimmer with forces and turns contacts into calls on the game manager. Each physics
 * step applies the band limits, then the dive or rise input, then the forward push. Trigger and
 * solid contacts report hits, pickups and the finish, and the flags `_dead`, `finish` and
 * `getDamage` decide which of them still count. Death comes from a cave trigger here or from the
 * manager's life state, read once a frame, and is then shown by the frame method and reported by
 * the physics step.
 */
#include "swimmer/PlayerScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "level/GameManager.h"
#include "level/Tags.h"
#include "world/creatures/ObjectManagerScript.h"

namespace game {

void PlayerScript::OnEnable() { _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>(); }

void PlayerScript::OnStart() {
    _animatorComponent = GetEntity().GetComponentInChildren<engine::AnimationController>();
    _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>();
    _rotationUp = engine::EulerDegrees(70, 90, 0);
    _rotationDown = engine::EulerDegrees(120, 90, 0);
    _rotationIdle = engine::EulerDegrees(89, 90, 0);
}

// Death is for good: a swimmer killed by a cave with no game manager to ask stays dead.
void PlayerScript::OnFrame() {
    // Once `_dead` is set the manager is no longer asked, so a later false answer cannot bring the
    // swimmer back.
    if (!_dead) _dead = _GameManager && _GameManager->getLifeState();
    if (!_dead) return;
    if (_animatorComponent) _animatorComponent->SetSpeed(kDeadAnimationSpeed);
    if (ParticleDead) {
        // The effect is moved to the body on each dead frame, because the body can go on moving
        // after death.
        ParticleDead->GetEntity().SetPosition(GetEntity().Position());
        ParticleDead->Play();
    }
    if (CollisionParrent) CollisionParrent->SetActive(false);
}

bool PlayerScript::DiveInput() const {
    const auto* input = GetEngine().Find<engine::Input>();
    if (!input) return false;
    if (input->PrimaryButtonHeld()) return true;
    if (input->KeyHeld(engine::Key::Space) || input->KeyHeld(engine::Key::Up) || input->KeyHeld(engine::Key::W) ||
        input->GamepadButtonHeld(engine::GamepadButton::A))
        return true;
    return input->TouchCount() > 0 && input->GetTouch(0).phase == engine::TouchPhase::Began;
}

void PlayerScript::TurnToward(engine::Quat pose, float dt) {
    engine::Entity& self = GetEntity();
    self.SetRotation(engine::RotateTowards(self.Rotation(), pose, RotationSpeed * dt));
}

void PlayerScript::Push(engine::Vec2 force) {
    if (_rigidbodyComponent) _rigidbodyComponent->AddForce(force);
}

// At an edge of the band the swimmer is turned and pushed twice in one step: once by the edge
// rule, once by the input.
void PlayerScript::OnPhysicsStep() {
    const float dt = engine::Time::Delta();
    engine::Entity& self = GetEntity();
    if (_dead) {
        if (_GameManager) _GameManager->GameOverHit();
    } else {
        if (limit) {
            engine::Vec3 position = self.Position();
            if (position.y <= kBandLower) {
                self.SetPosition({position.x, kBandLower, position.z});
                TurnToward(_rotationIdle, dt);
                Push({0.0f, ForceUp});
            }
            // Read again because the lower clamp may just have moved the swimmer; the upper check
            // must not work from the old height.
            position = self.Position();
            if (position.y >= kBandUpper) {
                self.SetPosition({position.x, kBandUpper, position.z});
                TurnToward(_rotationIdle, dt);
                Push({0.0f, -ForceDown});
            }
        }
        // Adds to whatever the band edge applied above. On the lower edge a dive nets `ForceUp -
        // ForceDown`, while rising there gives twice `ForceUp`; at the upper edge a dive gives
        // twice `ForceDown` downward.
        if (DiveInput()) {
            TurnToward(_rotationDown, dt);
            Push({0.0f, -ForceDown});
        } else {
            TurnToward(_rotationUp, dt);
            Push({0.0f, ForceUp});
        }
    }
    // Outside the life check, so the push goes on after death. With a step of 0.02 s the force is
    // `MovementSpeed` * 40 * 0.02, or 0.8 times `MovementSpeed`.
    Push({MovementSpeed * kForwardFactor * dt, 0.0f});
}

void PlayerScript::DisableFirstShape(engine::Entity& entity) {
    if (auto* shape = entity.GetComponent<engine::Collider>()) shape->SetEnabled(false);
}

void PlayerScript::OnTriggerBegin(const engine::TriggerContact& contact) {
    engine::Entity& other = *contact.otherEntity;
    engine::Log(other.Name());
    GameManager* manager = _GameManager.Get();
    if (other.CompareTag(Tags::kEnemy) && !_dead) {
        if (ParticleHit)
            if (auto* effect = ParticleHit->GetComponent<engine::ParticleEffect>()) effect->Play();
        DisableFirstShape(other);
        if (manager) manager->EnemyHit();
    } else if (other.CompareTag(Tags::kCave) && !_dead && !finish) {
        // A cave trigger kills at once and ignores the `getDamage` cooldown, unlike the solid cave
        // walls in OnSolidBegin. After the finish it does nothing.
        _dead = true;
        DisableFirstShape(other);
        if (manager) manager->CaveHitDead();
        if (ParticleDead) ParticleDead->Play();
        engine::Log("CAVE HIT");
    } else if (other.CompareTag(Tags::kGem)) {
        // Gems and trinkets have no check for death, so a body drifting on still collects them.
        DisableFirstShape(other);
        if (manager) manager->GemHit();
    } else if (other.CompareTag(Tags::kTrinket)) {
        DisableFirstShape(other);
        if (manager) manager->TrinketHit();
    } else if (other.CompareTag(Tags::kFinish) && !_dead) {
        if (manager) manager->FinishHit();
        finish = true;
        if (ParticleFinish) ParticleFinish->Play();
    } else if (other.CompareTag(Tags::kWaveOn) && WaweAudioObject && !WaweAudioObject->IsPlaying()) {
        // Reached only when the wave sound is not playing: a second marker during the sound
        // neither restarts it nor sets the spawn time again.
        if (_OMS) _OMS->secToSpawn = WaweOnSeconds;
        WaweAudioObject->Play();
    } else if (other.CompareTag(Tags::kWaveOff)) {
        if (_OMS) _OMS->secToSpawn = WaweOffSeconds;
        if (WaweAudioObject) WaweAudioObject->Stop();
    }
}

void PlayerScript::OnSolidBegin(const engine::SolidContact& contact) {
    if (!contact.otherEntity->CompareTag(Tags::kCave) || _dead || !getDamage || finish) return;
    if (_GameManager) _GameManager->CaveHit();
    // Closed before the routine starts, so another wall contact in the next 0.7 seconds costs no
    // heart and gives no knock-back.
    getDamage = false;
    StartRoutine(DamageCoolDown());
    if (_rigidbodyComponent) _rigidbodyComponent->AddImpulse(kKnockBack);
}

void PlayerScript::AddForceEffect(float force) {
    // Looked up afresh so that the push does not depend on OnEnable or OnStart having run first.
    _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>();
    if (_rigidbodyComponent) _rigidbodyComponent->AddImpulse({0.0f, -force});
}

void PlayerScript::StartWaterEnterCoolDown() { StartRoutine(WaterEnterCoolDown()); }

// Leaves `_dead` alone: OnFrame sets it once the manager reports the death. With no manager this
// does nothing.
void PlayerScript::Die() {
    if (_GameManager) _GameManager->CaveHitDead();
}

engine::Routine PlayerScript::DamageCoolDown() {
    co_await engine::WaitSeconds{kDamageCooldown};
    getDamage = true;
}

engine::Routine PlayerScript::WaterEnterCoolDown() {
    // Guards against solid cave contacts only; enemies and cave triggers do not look at this flag.
    getDamage = false;
    engine::Log("CHILL");
    co_await engine::WaitSeconds{kWaterEnterCooldown};
    getDamage = true;
    engine::Log("NOT CHILL");
}

}  // namespace game
