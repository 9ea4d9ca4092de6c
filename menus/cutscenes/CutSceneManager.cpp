/*
 * Turns the stored cut scene name into an index at start-up and activates the panel at that index.
 */
#include "menus/cutscenes/CutSceneManager.h"

#include "engine/Log.h"
#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"

namespace game {

void CutSceneManager::OnStart() {
    StageToLoad = SavedProgress::ReadString(SavedProgressKeys::kStageScene);
    for (std::size_t i = 0; i < kCutSceneNames.size(); ++i) {
        if (StageToLoad != kCutSceneNames[i]) continue;
        // Stages comes from the scene's settings, so it can be shorter than the list of names.
        if (i < Stages.size() && Stages[i]) {
            Stages[i]->SetActive(true);
        } else {
            engine::LogWarning(GetEntity().Path() + ": CutSceneManager has no panel for " + kCutSceneNames[i]);
        }
    }
}

}  // namespace game
