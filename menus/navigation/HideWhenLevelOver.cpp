/*
 * Looks the manager up once at start, then asks it in the late frame step whether the level is
 * over and, if so, deactivates its own entity. DesktopKeys uses the same two static helpers.
 */
#include "menus/navigation/HideWhenLevelOver.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "level/GameManager.h"
#include "level/Tags.h"

namespace game {

bool HideWhenLevelOver::IsOver(const GameManager* manager) {
    // A true getLifeState() counts as a lost level here.
    return manager && (manager->GetFinishState() || manager->getLifeState());
}

GameManager* HideWhenLevelOver::FindManager(const engine::Engine& engine) {
    engine::Entity* entity = engine.FindWithTag(Tags::kGameManager);
    if (!entity) return nullptr;
    GameManager* manager = entity->GetComponent<GameManager>();
    return manager && manager->IsLive() ? manager : nullptr;
}

void HideWhenLevelOver::OnStart() { manager_ = FindManager(GetEngine()); }

void HideWhenLevelOver::OnLateFrame() {
    if (IsOver(manager_.Get())) GetEntity().SetActive(false);
}

}  // namespace game
