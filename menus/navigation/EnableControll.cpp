/*
 * Routes an animation event and a button call of the same name to one method that deactivates the
 * overlay.
 */
#include "menus/navigation/EnableControll.h"

namespace game {
namespace {
constexpr std::string_view kEnableControls = "EnableControls";
}

void EnableControll::EnableControls() {
    if (DisableLocker) DisableLocker->SetActive(false);
}

void EnableControll::OnAnimationEvent(std::string_view name) {
    if (name == kEnableControls) EnableControls();
}

bool EnableControll::OnButtonCall(std::string_view operation) {
    // Any other name returns false and changes nothing.
    if (operation != kEnableControls) return false;
    EnableControls();
    return true;
}

}  // namespace game
