#pragma once

#include <string_view>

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

class DogBoyScript;
class GameManager;
class NotAboveBoxCheck;
class PowerUpScript;

/// The runner: the character on land. It runs at a steady speed, jumps on a new touch, the
/// Space key or a game controller's A (once from the ground and once more in the air), passes up through platforms, and
/// tells the game manager what it runs into. Whether enemies can hurt it comes from the catcher
/// (NotAboveBoxCheck) at every frame step. Once the character is dead or the level finished,
/// it slows the whole game down to a standstill. The power-ups (PowerUpScript) and Bo, while he
/// is out (DogBoyScript), register with it: it lets the power-up buttons be pressed only while it
/// runs, and Bo's run cycle follows its own.
class PlayerRunningScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerRunningScript";
    /// Land play runs this much faster than real time.
    static constexpr float kLandTimeScale = 1.1f;
    static constexpr float kRunAnimationSpeed = 1.2f;
    /// The run-down stops the game outright once the time scale is this low.
    static constexpr double kStandstill = 0.1;
    static constexpr float kDamageCooldown = 2.0f;
    /// The throw out of the water: this direction, twice over with no multiplier of the gate's.
    static constexpr engine::Vec2 kExitPush{3.0f, 4.0f};
    static constexpr float kDefaultExitMultiplier = 2.0f;

    float MoveForce = 0.0f;
    engine::Ref<engine::ParticleEffect> deathHill;
    float JumpForce = 0.0f;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::ParticleEffect> HitParticle;
    engine::Ref<engine::ParticleEffect> ParticleFinish;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("MoveForce", &PlayerRunningScript::MoveForce),
                              Field("deathHill", &PlayerRunningScript::deathHill),
                              Field("JumpForce", &PlayerRunningScript::JumpForce),
                              Field("_gameManager", &PlayerRunningScript::_gameManager),
                              Field("HitParticle", &PlayerRunningScript::HitParticle),
                              Field("ParticleFinish", &PlayerRunningScript::ParticleFinish));
    }

    /// The level's power-ups, told whenever the runner is switched on or off.
    void SetPowerUpReference(PowerUpScript* powerup);
    /// Bo is out: his run cycle follows the runner's from the next frame step on.
    void SetDogBoy(DogBoyScript* DogBoyRef);
    void ResetDogBoy();
    /// Bo while he is out, else null.
    DogBoyScript* DogBoy() const { return _dogBoy.Get(); }

    /// Throws the runner out of the water with the fixed push (6, 8) and starts its damage
    /// cooldown. May come before the runner's start-up.
    void AddForceEffect();
    /// Throws the runner out of the water with (3, 4) scaled by `multiply`; no cooldown.
    void AddForceEffect(float multiply);
    /// Whether enemies can hurt the runner, until the next frame step copies the catcher's flag.
    void canDoDamage(bool state) { canDamage = state; }
    bool getDamage() const { return canDamage; }

    // Read-only views of the working state, for the runner's looks and for tests.
    bool IsInAir() const { return inAir; }
    bool HasAirJump() const { return doubleJump; }
    bool IsDriven() const { return !disableVelocity; }
    bool IsInDamageCooldown() const { return !_getDamage; }

    void OnStart() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSolidBegin(const engine::SolidContact& contact) override;
    void OnTriggerBegin(const engine::TriggerContact& contact) override;
    void OnTriggerEnd(const engine::TriggerContact& contact) override;

private:
    void userInput();
    void Jump();
    void AnimateAirState();
    void RunDownTime();
    engine::Routine GetDamageCooldown();
    NotAboveBoxCheck* Catcher() const;
    static void SwitchFirstBox(engine::Entity& platform, bool on);

    engine::RigidBody* _rigidbodyComponent = nullptr;
    bool canDamage = true;
    bool doubleJump = true;
    bool inAir = false;
    bool isDead = false;
    engine::AnimationController* _anim = nullptr;
    bool disableVelocity = false;
    bool finish = false;
    engine::SoundPlayer* _audioSource = nullptr;
    bool _getDamage = true;
    engine::Ref<DogBoyScript> _dogBoy;
    engine::Ref<PowerUpScript> _powerUpScript;
    engine::Ref<NotAboveBoxCheck> _notAboveBox;
};

}  // namespace game
