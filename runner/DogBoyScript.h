#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/settings/Settings.h"

namespace game {

class PlayerRunningScript;

/// Bo, the dog boy: the companion the destroyer power-up brings out for a while on land. He
/// runs beside the runner at the spot he was placed, his run cycle following the runner's air
/// state, and his enemy detector (EnemyDetectDogBoy) knocks enemies out of play. While he is out
/// the runner cannot be hurt by enemies; he gives that back whenever he goes.
class DogBoyScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DogBoyScript";
    /// Bo runs faster than the runner's 1.2, to keep up on his shorter legs.
    static constexpr float kGroundAnimationSpeed = 2.3f;

    /// Played once when Bo comes out.
    engine::SoundClipRef SpawnSound;
    /// Played each time Bo knocks an enemy away.
    engine::SoundClipRef KillSound;
    /// The effect KillEnemy moves and plays.
    engine::Ref<engine::ParticleEffect> Explosion;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("SpawnSound", &DogBoyScript::SpawnSound),
                              Field("KillSound", &DogBoyScript::KillSound),
                              Field("Explosion", &DogBoyScript::Explosion));
    }

    /// The runner is in the air: Bo's run stands still.
    void SetAnimInAir();
    /// The runner is on the ground: Bo runs, quicker than the runner.
    void SetAnimOnGround();
    /// Bo leaves (the character dives into the water): the runner can be hurt again.
    void DisableMe();
    void PlayEnemyKillSound();
    /// The blast at `pos` (x, y, depth) with the kill sound; for scene content, no code calls it.
    void KillEnemy(engine::Vec3 pos);

    /// The runner Bo runs with; null while none was found.
    PlayerRunningScript* Runner() const { return _playerDry.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void LetTheRunnerBeHurt();

    engine::SoundPlayer* _audioSource = nullptr;
    engine::Ref<PlayerRunningScript> _playerDry;
    engine::AnimationController* _anim = nullptr;
};

}  // namespace game
