/*
 * Copies one entity's active flag to two lists, inverted for the second.
 */
#include "menus/ShowWhileActive.h"

namespace game {

void ShowWhileActive::Follow() {
    // An unset Watched counts as inactive, so Otherwise shows.
    const bool active = Watched && Watched->ActiveSelf();
    for (const auto& entity : WhileActive)
        if (entity && entity->ActiveSelf() != active) entity->SetActive(active);
    for (const auto& entity : Otherwise)
        if (entity && entity->ActiveSelf() == active) entity->SetActive(!active);
}

}  // namespace game
