#include "runner/DestroyerScript.h"

#include "engine/Entity.h"
#include "level/Tags.h"
#include "world/scenery/CaveScript.h"

namespace game {

void DestroyerScript::OnSolidBegin(const engine::SolidContact& contact) {
    engine::Entity* other = contact.otherEntity;
    if (!other || !other->CompareTag(Tags::kCave) || dead) return;
    if (auto* cave = other->GetComponentInParent<CaveScript>()) cave->AddDificullty();
}

// Creatures are spawned as a group under one root (the body, its shapes, its effects): the
// whole group goes, not just the part that touched.
void DestroyerScript::OnTriggerBegin(const engine::TriggerContact& contact) {
    engine::Entity* other = contact.otherEntity;
    if (!other || !other->CompareTag(Tags::kEnemy) || other->IsStatic()) return;
    engine::Entity* parent = other->Parent();
    (parent ? *parent : *other).Remove();
}

}  // namespace game
