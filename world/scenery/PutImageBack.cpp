#include "world/scenery/PutImageBack.h"

#include "engine/Entity.h"
#include "world/scenery/BackgroundMovement.h"

namespace game {

// Anything else passing through the zone (the swimmer, creatures, other scenery) is not a
// tile and is left alone.
void PutImageBack::OnTriggerBegin(const engine::TriggerContact& contact) {
    if (!contact.otherEntity) return;
    const auto* tile = contact.otherEntity->GetComponent<BackgroundMovement>();
    if (!tile) return;
    contact.otherEntity->SetLocalPosition({tile->SpawnPos, height, kTileDepth});
}

}  // namespace game
