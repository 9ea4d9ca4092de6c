#include "level/GemScript.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "level/GameManager.h"

namespace game {

void GemScript::OnStart() {
    engine::Entity* managerEntity = GetEngine().FindWithTag("GameManager");
    _GM = managerEntity ? managerEntity->GetComponent<GameManager>() : nullptr;
    _anim = GetEntity().GetComponent<engine::AnimationController>();
    _particleSystem = GetEntity().GetComponentInChildren<engine::ParticleEffect>();
}

void GemScript::OnTriggerBegin(const engine::TriggerContact& contact) {
    if (!contact.otherEntity->CompareTag("Player") || _taken) return;
    _taken = true;
    GemTaken();
}

void GemScript::GemTaken() {
    if (_anim) _anim->SetTrigger("dissapear");
    if (_particleSystem) _particleSystem->Play();
}

}  // namespace game
