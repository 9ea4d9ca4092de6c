/*
 * Takes a one-time hint through waiting, fading and done: start-up raises it or, if a dive is
 * already on record, retires it, and the frame step waits for a dive, then fades it out.
 */
#include "swimmer/DiveHint.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/FadingGroup.h"
#include "level/HintKeys.h"
#include "level/SavedProgress.h"
#include "swimmer/PlayerScript.h"

namespace game {

void DiveHint::OnCreate() {
    engine::Entity* hint = Hint.Get();
    if (!hint) return;
    if (SavedProgress::ReadInt(HintKeys::kDiveDone) == 1) {
        Hide();
        return;
    }
    hint->SetActive(true);
    if (auto* group = hint->GetComponent<engine::FadingGroup>()) group->Alpha = 1.0f;
    state_ = State::Waiting;
}

void DiveHint::OnFrame() {
    engine::Entity* hint = Hint.Get();
    if (!hint || state_ == State::Done) return;
    if (state_ == State::Waiting) {
        const PlayerScript* swimmer = Swimmer.Get();
        if (!swimmer || !swimmer->IsDiving()) return;
        // Stored as the fade begins, so leaving the level in mid-fade still counts.
        SavedProgress::WriteInt(HintKeys::kDiveDone, 1);
        state_ = State::Fading;
    }
    faded_ += engine::Time::Delta();
    // Tested before the division below, so a fade time of zero hides the hint at once.
    if (faded_ >= FadeSeconds) {
        Hide();
        return;
    }
    // At 0.15 of 0.6 seconds, alpha is 0.75.
    if (auto* group = hint->GetComponent<engine::FadingGroup>())
        group->Alpha = std::clamp(1.0f - faded_ / FadeSeconds, 0.0f, 1.0f);
}

void DiveHint::Hide() {
    if (engine::Entity* hint = Hint.Get()) hint->SetActive(false);
    state_ = State::Done;
}

}  // namespace game
