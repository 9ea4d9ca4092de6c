#include "runner/DogBoyScript.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "level/Tags.h"
#include "runner/PlayerRunningScript.h"

namespace game {

void DogBoyScript::OnCreate() {
    _anim = GetEntity().GetComponent<engine::AnimationController>();
    _audioSource = GetEntity().GetComponent<engine::SoundPlayer>();
}

// Bo runs with the runner. While the character swims there is none: a destroyer button that
// recharged during the swim can still bring him out, and then he goes straight home rather
// than wait on the shore where nobody sees him.
void DogBoyScript::OnStart() {
    if (_audioSource && !SpawnSound.Empty()) _audioSource->PlayOneShot(SpawnSound);
    for (engine::Entity* player : GetEngine().FindAllWithTag(Tags::kPlayer))
        if (auto* runner = player->GetComponent<PlayerRunningScript>()) {
            _playerDry = runner;
            break;
        }
    if (PlayerRunningScript* runner = _playerDry.Get()) {
        runner->canDoDamage(false);
        return;
    }
    engine::LogInfo("Bo found no runner to run beside and goes home.");
    GetEntity().Remove();
}

void DogBoyScript::OnDisable() { LetTheRunnerBeHurt(); }

void DogBoyScript::DisableMe() {
    LetTheRunnerBeHurt();
    GetEntity().Remove();
}

void DogBoyScript::LetTheRunnerBeHurt() {
    if (PlayerRunningScript* runner = _playerDry.Get()) runner->canDoDamage(true);
}

void DogBoyScript::SetAnimInAir() {
    if (_anim) _anim->SetSpeed(0.0f);
}

void DogBoyScript::SetAnimOnGround() {
    if (_anim) _anim->SetSpeed(kGroundAnimationSpeed);
}

void DogBoyScript::PlayEnemyKillSound() {
    if (_audioSource && !KillSound.Empty()) _audioSource->PlayOneShot(KillSound);
}

void DogBoyScript::KillEnemy(engine::Vec3 pos) {
    if (engine::ParticleEffect* blast = Explosion.Get()) {
        blast->GetEntity().SetPosition(pos);
        blast->Play();
    }
    PlayEnemyKillSound();
}

}  // namespace game
