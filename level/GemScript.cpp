/*
 * Looks up the animation and particle components at the start, then plays whichever exist when the
 * player first touches the trigger.
 */
#include "level/GemScript.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "level/GameManager.h"
#include "level/Tags.h"

namespace game {

void GemScript::OnStart() {
    engine::Entity* managerEntity = GetEngine().FindWithTag(Tags::kGameManager);
    _GM = managerEntity ? managerEntity->GetComponent<GameManager>() : nullptr;
    _anim = GetEntity().GetComponent<engine::AnimationController>();
    _particleSystem = GetEntity().GetComponentInChildren<engine::ParticleEffect>();
}

void GemScript::OnTriggerBegin(const engine::TriggerContact& contact) {
    // _taken is set at the first touch and not cleared here, so later contacts do not replay the
    // effects.
    if (!contact.otherEntity->CompareTag(Tags::kPlayer) || _taken) return;
    _taken = true;
    GemTaken();
}

void GemScript::GemTaken() {
    if (_anim) _anim->SetTrigger("dissapear");
    if (_particleSystem) _particleSystem->Play();
}

}  // namespace game
