/*
 * Polls the trinket count and trades each new hundred for a heart.
 */
#include "level/HundredPlusOne.h"

#include "engine/Entity.h"
#include "level/GameManager.h"

namespace game {

void HundredPlusOne::OnStart() { gameManager = GetEntity().GetComponent<GameManager>(); }

void HundredPlusOne::OnFrame() {
    if (!gameManager) return;
    const int t = gameManager->GetTrinketNum();
    // Zero is excluded because 0 % 100 is also 0.
    if (t % devider == 0 && t != 0) {
        gameManager->HealthPlusPlus();
        devider += 100;
    }
}

}  // namespace game
