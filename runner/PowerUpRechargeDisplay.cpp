/*
 * Derives a power-up button's look from the time of its last click and from whether the button can
 * be pressed now. The click listener set up in OnCreate only stores the time; OnLateFrame works
 * out the rest afresh each frame, so no timer has to be kept in step.
 */
#include "runner/PowerUpRechargeDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Time.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (engine::Entity* e = entity.Get(); e && e->ActiveSelf() != shown) e->SetActive(shown);
}

}  // namespace

void PowerUpRechargeDisplay::OnCreate() {
    engine::Button* button = PowerButton.Get();
    if (!button) return;
    // The button may outlive this display: the listener checks that the display is still there.
    engine::Ref<PowerUpRechargeDisplay> self = this;
    button->AddListener([self] {
        if (PowerUpRechargeDisplay* display = self.Get()) {
            display->clicked_ = true;
            display->clickedAt_ = engine::Time::Now();
        }
    });
}

double PowerUpRechargeDisplay::RechargeLeft() const {
    if (!clicked_) return 0.0;
    // The sum spans both phases: with 10 and 20 seconds, a click at 100 gives 25 at time 105 and 0
    // from 130 on.
    return std::max(0.0, clickedAt_ + ActiveSeconds + RechargeSeconds - engine::Time::Now());
}

void PowerUpRechargeDisplay::OnLateFrame() {
    const engine::Button* button = PowerButton.Get();
    if (!button) return;
    const double left = RechargeLeft();
    // A button made pressable again in mid-recharge shows neither sign, though time is still left.
    showsRecharge_ = !button->Interactable && left > 0.0;
    showsBlocked_ = !button->Interactable && !showsRecharge_;
    Show(Recharge, showsRecharge_);
    Show(Blocked, showsBlocked_);
    if (showsRecharge_) ShowCountdown(left);
    if (engine::Image* bar = ActiveBar.Get()) {
        // Taking off the recharge leaves the active part: 25 left gives 5 of 10 seconds, a
        // half-full bar. Once the recharge begins this is negative and clamps to empty.
        const double activeLeft = left - RechargeSeconds;
        bar->FillAmount =
            ActiveSeconds > 0.0f ? static_cast<float>(std::clamp(activeLeft / ActiveSeconds, 0.0, 1.0)) : 0.0f;
    }
}

void PowerUpRechargeDisplay::ShowCountdown(double secondsLeft) {
    if (engine::Image* progress = Progress.Get()) {
        // With 15 of 20 seconds left the bar is a quarter full; during the active time the value
        // is below zero and clamps to empty.
        const double done = RechargeSeconds > 0.0f ? 1.0 - secondsLeft / RechargeSeconds : 1.0;
        progress->FillAmount = static_cast<float>(std::clamp(done, 0.0, 1.0));
    }
    // A new text costs a new texture: only when the whole seconds change.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    if (engine::TextLabel* label = Countdown.Get(); label && seconds != shownSeconds_) {
        label->SetText(std::to_string(seconds));
        shownSeconds_ = seconds;
    }
}

}  // namespace game
