#include "runner/KillMeOnCave.h"

#include "engine/Entity.h"

namespace game {

void KillMeOnCave::OnSolidBegin(const engine::SolidContact& contact) {
    if (contact.otherEntity->CompareTag("Cave")) GetEntity().Remove();
}

}  // namespace game
