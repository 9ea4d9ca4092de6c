#include "menus/cutscenes/CutSceneFallback.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"

namespace game {

void CutSceneFallback::OnStart() { StartRoutine(GoBackIfNothingShows()); }

bool CutSceneFallback::PanelShown() const {
    if (!_manager) return false;
    for (const auto& panel : _manager->Stages)
        if (panel && panel->ActiveSelf()) return true;
    return false;
}

// One frame first: the manager picks its panel before its own first frame, in whatever order the
// two components started.
engine::Routine CutSceneFallback::GoBackIfNothingShows() {
    co_await engine::WaitFrame{};
    if (PanelShown()) co_return;
    const std::string requested = _manager ? _manager->RequestedCutScene() : std::string();
    engine::LogInfo(requested.empty() ? "No cut scene was asked for; back to the first scene"
                                      : "No cut scene called \"" + requested + "\"; back to the first scene");
    co_await engine::WaitRealSeconds{WaitSeconds};
    GetEngine().Scenes().LoadScene(0);
}

}  // namespace game
