/*
 * Turns a box's trigger contact into a hit, then refuses further box hits through `_getDamage`
 * until a cooldown routine sets it again. Damage reported through DamageCooldownOut shares the
 * flash and the cooldown but does not call the manager.
 */
#include "runner/NotAboveBoxCheck.h"

#include "level/GameManager.h"
#include "level/Tags.h"

namespace game {

void NotAboveBoxCheck::OnTriggerBegin(const engine::TriggerContact& contact) {
    if (!contact.otherEntity->CompareTag(Tags::kAboveBox) || !canDmg || !_getDamage) return;
    if (Boxes) Boxes->SetActive(false);
    if (_gameManager) _gameManager->EnemyHit();
    SetRed(true);
    StartRoutine(DamageCoolDown());
}

void NotAboveBoxCheck::DamageCooldownOut() {
    // `_getDamage` is not checked here, so a call during a cooldown starts another routine beside
    // it.
    SetRed(true);
    StartRoutine(DamageCoolDown());
}

void NotAboveBoxCheck::SetRed(bool red) {
    for (const auto& controller : anim)
        if (controller) controller->SetBool("red", red);
}

// Overlapping cooldowns each end on their own: the first to end lets boxes hurt again.
engine::Routine NotAboveBoxCheck::DamageCoolDown() {
    _getDamage = false;
    co_await engine::WaitSeconds{kDamageCooldown};
    _getDamage = true;
    if (Boxes) Boxes->SetActive(true);
    SetRed(false);
}

}  // namespace game
