/*
 * Copies one entity's own active flag to one list and its opposite to another; an unset Watched
 * counts as inactive.
 */
#include "engine/ui/ShowWhileActive.h"

namespace engine {

void ShowWhileActive::Follow() {
    const bool active = Watched && Watched->ActiveSelf();
    for (const auto& entity : WhileActive)
        if (entity && entity->ActiveSelf() != active) entity->SetActive(active);
    for (const auto& entity : Otherwise)
        if (entity && entity->ActiveSelf() == active) entity->SetActive(!active);
}

}  // namespace engine
