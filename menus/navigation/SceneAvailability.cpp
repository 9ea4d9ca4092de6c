/*
 * WantedScene picks the name, SceneExists checks it against the build list, and OnCreate keeps the
 * answer and applies it to the button and both entity lists.
 */
#include "menus/navigation/SceneAvailability.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "menus/navigation/InGameMenu.h"

namespace game {

bool SceneAvailability::SceneExists(const engine::SceneManager& scenes, std::string_view name, int buildIndex) {
    // An empty name counts as missing, without a lookup.
    if (name.empty()) return false;
    const engine::BuildEntry* entry = scenes.FindEntry(name);
    // With buildIndex 3, an entry at index 2 counts as missing; with -1 the name alone decides.
    return entry && (buildIndex < 0 || entry->index == buildIndex);
}

std::string SceneAvailability::WantedScene() const {
    return NextLevel ? InGameMenu::NextLevelName(GetEntity().GetScene().Name()) : SceneName;
}

void SceneAvailability::OnCreate() {
    available_ = SceneExists(GetEngine().Scenes(), WantedScene(), BuildIndex);
    if (Target) Target->Interactable = available_;
    for (const auto& entity : ShownWhenAvailable)
        if (entity) entity->SetActive(available_);
    for (const auto& entity : ShownWhenMissing)
        if (entity) entity->SetActive(!available_);
}

}  // namespace game
