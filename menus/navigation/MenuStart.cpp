/*
 * Waits out a fixed delay in a routine, then switches an optional entity on.
 */
#include "menus/navigation/MenuStart.h"

namespace game {

void MenuStart::OnStart() { StartRoutine(ShowCanvas()); }

engine::Routine MenuStart::ShowCanvas() {
    co_await engine::WaitSeconds{kDelay};
    if (_canvas) _canvas->SetActive(true);
}

}  // namespace game
