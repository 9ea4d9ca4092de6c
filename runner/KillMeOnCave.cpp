/*
 * The other entity's tag alone decides: solid contact with anything not tagged as cave changes
 * nothing.
 */
#include "runner/KillMeOnCave.h"

#include "engine/Entity.h"
#include "level/Tags.h"

namespace game {

void KillMeOnCave::OnSolidBegin(const engine::SolidContact& contact) {
    if (contact.otherEntity->CompareTag(Tags::kCave)) GetEntity().Remove();
}

}  // namespace game
