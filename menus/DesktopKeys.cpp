/*
 * Turns key presses and loss of sight into calls on whichever menu is live in the active scene,
 * searching again each time and keeping no state. Handle tries InGameMenu first and turns to
 * MainMenuScript only when there is none.
 */
#include "menus/DesktopKeys.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "menus/HideWhenLevelOver.h"
#include "menus/InGameMenu.h"
#include "menus/MainMenuScript.h"

namespace game {
namespace {

// The first live T in the active scene, or null.
template <class T>
T* FindLive(engine::Engine& engine) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return nullptr;
    // Roots are tried in order, and a component that is not live is passed over for a later
    // root's.
    for (engine::Entity* root : scene->RootEntities())
        if (T* found = root->GetComponentInChildren<T>(); found && found->IsLive()) return found;
    return nullptr;
}

bool ClickIfLive(const engine::Ref<engine::Button>& button) { return button && button->Click(); }

}  // namespace

bool DesktopKeys::Handle(engine::Engine& engine, const engine::Input& input) {
    const bool escape = input.KeyPressed(engine::Key::Escape);
    const bool replay = input.KeyPressed(engine::Key::R);
    if (!escape && !replay) return true;
    if (InGameMenu* menu = FindLive<InGameMenu>(engine)) {
        // Replay wins when both keys are pressed in the same frame.
        if (replay)
            menu->ReplayThisLevel();
        else if (menu->IsPaused() || !HideWhenLevelOver::IsOver(HideWhenLevelOver::FindManager(engine)))
            menu->PlayPause();  // a finished or lost level keeps its own panel up
        return true;
    }
    if (!escape) return true;
    if (MainMenuScript* menu = FindLive<MainMenuScript>(engine))
        return ClickIfLive(menu->StoryHome) || ClickIfLive(menu->Home);
    return true;
}

void DesktopKeys::PauseLevelInPlay(engine::Engine& engine) {
    InGameMenu* menu = FindLive<InGameMenu>(engine);
    // PlayPause also resumes, so a level already paused must be left out here.
    if (menu && !menu->IsPaused() && !HideWhenLevelOver::IsOver(HideWhenLevelOver::FindManager(engine)))
        menu->PlayPause();
}

}  // namespace game
