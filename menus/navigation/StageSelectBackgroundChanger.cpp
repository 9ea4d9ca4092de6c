/*
 * Reads the menu's current stage, hides slots 0 to 4, then shows that stage's own; without a menu
 * nothing changes.
 */
#include "menus/navigation/StageSelectBackgroundChanger.h"

#include "menus/navigation/MainMenuScript.h"

namespace game {

void StageSelectBackgroundChanger::BackgroundSwitch() {
    if (!_mainMenu) return;
    x = _mainMenu->GetMeCurrent();
    for (int i = 0; i < 5; ++i) SetBackgroundActive(i, false);
    SetBackgroundActive(x, true);
}

void StageSelectBackgroundChanger::SetBackgroundActive(int index, bool active) const {
    // With three backgrounds, indexes 3 and 4 stop here, as do unset slots.
    if (index < 0 || index >= static_cast<int>(StageBackgrounds.size()) || !StageBackgrounds[index]) return;
    StageBackgrounds[index]->SetActive(active);
}

}  // namespace game
