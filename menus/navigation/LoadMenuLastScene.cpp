/*
 * Enabling starts a routine that waits kDelay seconds, then loads the scene at build index 0.
 */
#include "menus/navigation/LoadMenuLastScene.h"

#include "engine/Engine.h"

namespace game {

void LoadMenuLastScene::OnEnable() { StartRoutine(ReturnToFirstScene()); }

engine::Routine LoadMenuLastScene::ReturnToFirstScene() {
    co_await engine::WaitSeconds{kDelay};
    GetEngine().Scenes().LoadScene(0);
}

}  // namespace game
