#include "runner/EnemyDetectDogBoy.h"

#include "engine/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "level/Tags.h"
#include "runner/DogBoyScript.h"

namespace game {

void EnemyDetectDogBoy::OnCreate() { _dogBoyScript = GetEntity().GetComponentInParent<DogBoyScript>(); }

// The whole enemy goes down, not just the part that touched: its top entity carries the body
// and the shape it stands on. An enemy built without a body still loses that shape and drops
// out of play.
void EnemyDetectDogBoy::OnSolidBegin(const engine::SolidContact& contact) {
    engine::Entity* other = contact.otherEntity;
    if (!other || !other->CompareTag(Tags::kEnemy)) return;
    engine::Entity* root = other;
    while (root->Parent()) root = root->Parent();
    if (auto* body = root->GetComponent<engine::RigidBody>()) body->AddImpulse(kKnockDown);
    if (auto* shape = engine::FirstCollider(*root)) shape->SetEnabled(false);
    if (DogBoyScript* dogBoy = _dogBoyScript.Get()) dogBoy->PlayEnemyKillSound();
}

void EnemyDetectDogBoy::OnTriggerBegin(const engine::TriggerContact& contact) {
    engine::Entity* other = contact.otherEntity;
    if (!other || !other->CompareTag(Tags::kEnemy)) return;
    if (auto* shape = engine::FirstCollider(*other)) shape->SetEnabled(false);
}

}  // namespace game
