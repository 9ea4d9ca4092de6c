#include "runner/NotAboveBoxCheck.h"

#include "level/GameManager.h"
#include "level/PlayerOptions.h"
#include "level/Tags.h"

namespace game {

void NotAboveBoxCheck::OnTriggerBegin(const engine::TriggerContact& contact) {
    if (!contact.otherEntity->CompareTag(Tags::kAboveBox) || !canDmg || !_getDamage) return;
    if (Boxes) Boxes->SetActive(false);
    if (_gameManager) _gameManager->EnemyHit();
    StartRed();
    StartRoutine(DamageCoolDown());
}

void NotAboveBoxCheck::DamageCooldownOut() {
    StartRed();
    StartRoutine(DamageCoolDown());
}

// Controllers hear of "soft" only once reduced flashes were asked for, so a game that never
// asks sets nothing new on them.
void NotAboveBoxCheck::StartRed() {
    const bool reduced = PlayerOptions::FlashesReduced();
    if (reduced || softSet_) {
        softSet_ = true;
        for (const auto& controller : anim)
            if (controller) controller->SetBool("soft", reduced);
    }
    SetRed(true);
    if (reduced) StartRoutine(EndReducedFlash());
}

engine::Routine NotAboveBoxCheck::EndReducedFlash() {
    co_await engine::WaitSeconds{kReducedFlashSeconds};
    SetRed(false);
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
