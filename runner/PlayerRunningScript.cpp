#include "runner/PlayerRunningScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "level/GameManager.h"
#include "level/Tags.h"
#include "runner/DogBoyScript.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PowerUpScript.h"

namespace game {

void PlayerRunningScript::OnStart() {
    engine::Time::SetScale(kLandTimeScale);
    engine::Entity* checker = GetEngine().FindWithTag(Tags::kChecker);
    _notAboveBox = checker ? checker->GetComponent<NotAboveBoxCheck>() : nullptr;
    // Without a catcher the runner can still be hurt: it reads the flag a catcher holds when no
    // power-up protects the player. Power-ups that know this runner said so when they were made
    // (they look for the same catcher), and the scene hears it once.
    if (!_notAboveBox && !_powerUpScript) engine::Log("No catcher in this scene.");
    _audioSource = GetEntity().GetComponent<engine::SoundPlayer>();
    _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>();
    _anim = GetEntity().GetComponentInChildren<engine::AnimationController>();
    if (_anim) _anim->SetSpeed(kRunAnimationSpeed);
}

NotAboveBoxCheck* PlayerRunningScript::Catcher() const { return _notAboveBox.Get(); }

void PlayerRunningScript::OnFrame() {
    const NotAboveBoxCheck* catcher = Catcher();
    canDamage = catcher ? catcher->getDmg() : true;
    GameManager* manager = _gameManager.Get();
    finish = manager && manager->GetFinishState();
    isDead = manager && manager->getLifeState();
    if (!disableVelocity && _rigidbodyComponent)
        _rigidbodyComponent->SetVelocity({MoveForce, _rigidbodyComponent->Velocity().y});
    if (isDead) {
        RunDownTime();
        if (manager) manager->GameOverHit();
    } else {
        userInput();
    }
    // Dead and finished at once, the game comes to rest twice as fast.
    if (finish) RunDownTime();
}

// The frame time shrinks with the time scale, so the game slows gently, then stops outright.
void PlayerRunningScript::RunDownTime() {
    engine::Time::SetScale(engine::Time::Scale() - engine::Time::Delta());
    if (static_cast<double>(engine::Time::Scale()) <= kStandstill) engine::Time::SetScale(0.0f);
}

// A touch that begins over a button belongs to the button: nothing else of the input step runs
// in that frame, not even the Space key.
void PlayerRunningScript::userInput() {
    if (const auto* input = GetEngine().Find<engine::Input>()) {
        const bool touchBegan = input->TouchCount() > 0 && input->GetTouch(0).phase == engine::TouchPhase::Began;
        const bool overUi = touchBegan && input->IsOverUi(input->GetTouch(0).position);
        if (touchBegan && !inAir) {
            if (overUi) return;
            Jump();
            inAir = true;
        } else if (touchBegan && inAir && doubleJump) {
            if (overUi) return;
            Jump();
            doubleJump = false;
        }
        const bool spacePressed =
            input->KeyPressed(engine::Key::Space) || input->GamepadButtonPressed(engine::GamepadButton::A);
        if (spacePressed && !inAir) {
            Jump();
            inAir = true;
        } else if (spacePressed && inAir && doubleJump) {
            Jump();
            doubleJump = false;
        }
    }
    AnimateAirState();
}

// Every jump starts from a standstill upward, so its height never depends on the fall before it.
void PlayerRunningScript::Jump() {
    if (_rigidbodyComponent) {
        _rigidbodyComponent->SetVelocity({_rigidbodyComponent->Velocity().x, 0.0f});
        _rigidbodyComponent->AddImpulse({0.0f, JumpForce});
    }
    if (_audioSource) _audioSource->Play();
}

// The run cycle stands still in the air, Bo's too.
void PlayerRunningScript::AnimateAirState() {
    if (_anim) _anim->SetSpeed(inAir ? 0.0f : kRunAnimationSpeed);
    if (DogBoyScript* dogBoy = _dogBoy.Get()) {
        if (inAir)
            dogBoy->SetAnimInAir();
        else
            dogBoy->SetAnimOnGround();
    }
}

void PlayerRunningScript::SetPowerUpReference(PowerUpScript* powerup) { _powerUpScript = powerup; }

void PlayerRunningScript::SetDogBoy(DogBoyScript* DogBoyRef) { _dogBoy = DogBoyRef; }

void PlayerRunningScript::ResetDogBoy() { _dogBoy = nullptr; }

// The power-ups are for land: their buttons work only while the runner does.
void PlayerRunningScript::OnEnable() {
    if (PowerUpScript* powerUps = _powerUpScript.Get()) powerUps->enablePowerUps();
}

void PlayerRunningScript::OnDisable() {
    if (PowerUpScript* powerUps = _powerUpScript.Get()) powerUps->disablePowerUps();
    // Back from the water the runner flies on the gate's push alone until it touches ground.
    disableVelocity = true;
}

void PlayerRunningScript::OnSolidBegin(const engine::SolidContact& contact) {
    doubleJump = true;
    inAir = false;
    disableVelocity = false;
    engine::Entity& other = *contact.otherEntity;
    GameManager* manager = _gameManager.Get();
    NotAboveBoxCheck* catcher = Catcher();
    if (other.CompareTag(Tags::kCave)) {
        if (deathHill) deathHill->Play();
        if (manager) manager->CaveHitDead();
        if (catcher) catcher->DamageCooldownOut();
    }
    if (other.CompareTag(Tags::kEnemy) && canDamage) {
        if (HitParticle) HitParticle->Play();
        if (manager) manager->EnemyHit();
        StartRoutine(GetDamageCooldown());
        // That enemy cannot touch the runner again.
        if (auto* shape = engine::FirstCollider(other)) shape->SetEnabled(false);
        if (catcher) catcher->DamageCooldownOut();
    }
}

void PlayerRunningScript::SwitchFirstBox(engine::Entity& platform, bool on) {
    if (auto* box = platform.GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

void PlayerRunningScript::OnTriggerBegin(const engine::TriggerContact& contact) {
    engine::Entity& other = *contact.otherEntity;
    GameManager* manager = _gameManager.Get();
    if (other.CompareTag(Tags::kPlatform) && GetEntity().Position().y < other.Position().y)
        SwitchFirstBox(other, false);
    if (other.CompareTag(Tags::kEnemy) && canDamage) {
        if (manager) manager->EnemyHit();
        if (HitParticle) HitParticle->Play();
        if (NotAboveBoxCheck* catcher = Catcher()) catcher->DamageCooldownOut();
        StartRoutine(GetDamageCooldown());
    }
    if (other.CompareTag(Tags::kCave)) {
        if (manager) manager->CaveHit();
        if (HitParticle) HitParticle->Play();
    }
    if (other.CompareTag(Tags::kGem)) {
        if (auto* shape = engine::FirstCollider(other)) shape->SetEnabled(false);
        if (manager) manager->GemHit();
    }
    if (other.CompareTag(Tags::kTrinket)) {
        if (auto* shape = engine::FirstCollider(other)) shape->SetEnabled(false);
        if (manager) manager->TrinketHit();
    }
    if (other.CompareTag(Tags::kFinish)) {
        if (manager) manager->FinishHit();
        if (ParticleFinish) ParticleFinish->Play();
    }
}

// Platforms are solid from above only: open while the runner is inside the zone below them.
void PlayerRunningScript::OnTriggerEnd(const engine::TriggerContact& contact) {
    if (contact.otherEntity->CompareTag(Tags::kPlatform)) SwitchFirstBox(*contact.otherEntity, true);
}

engine::Routine PlayerRunningScript::GetDamageCooldown() {
    _getDamage = false;
    canDamage = false;
    co_await engine::WaitSeconds{kDamageCooldown};
    _getDamage = true;
    canDamage = true;
}

void PlayerRunningScript::AddForceEffect() {
    _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>();
    if (_rigidbodyComponent) _rigidbodyComponent->AddImpulse(kDefaultExitMultiplier * kExitPush);
    _getDamage = false;
    StartRoutine(GetDamageCooldown());
}

void PlayerRunningScript::AddForceEffect(float multiply) {
    _rigidbodyComponent = GetEntity().GetComponent<engine::RigidBody>();
    if (_rigidbodyComponent) _rigidbodyComponent->AddImpulse(multiply * kExitPush);
}

}  // namespace game
