/*
 * Scans the whole focus target list without stopping at the first live mark, because list order is
 * drawing order and the last match wins.
 */
#include "engine/ui/BackButton.h"

#include "engine/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Button* BackButton::Reachable(const UiSystem& ui) {
    Button* found = nullptr;
    for (const FocusTarget& target : ui.FocusTargets())
        if (const auto* mark = target.button->GetEntity().GetComponent<BackButton>(); mark && mark->IsLive())
            found = target.button;  // later ones are drawn on top
    return found;
}

}  // namespace engine
