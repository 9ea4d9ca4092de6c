/*
 * Saves the Stage setting under the last-stage key when the component is disabled.
 */
#include "menus/navigation/LastStage.h"

#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"

namespace game {

void LastStage::OnDisable() { SavedProgress::WriteInt(SavedProgressKeys::kLastStage, Stage); }

}  // namespace game
