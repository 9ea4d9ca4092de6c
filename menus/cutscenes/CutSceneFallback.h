#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/settings/Settings.h"
#include "menus/cutscenes/CutSceneManager.h"

namespace game {

/// Keeps "CutScene" from becoming a dead end: when the manager shows no panel (nothing, or a
/// name it does not know, was stored under "StageScene"), the player is taken back to the first
/// scene after a moment instead of facing an empty screen for good.
class CutSceneFallback : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CutSceneFallback";

    /// The manager whose panels are watched.
    engine::Ref<CutSceneManager> _manager;
    /// Real seconds the empty screen stays before the first scene opens.
    float WaitSeconds = 1.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("_manager", &CutSceneFallback::_manager),
                              Field("WaitSeconds", &CutSceneFallback::WaitSeconds));
    }

    void OnStart() override;

    /// Whether the manager has a panel showing.
    bool PanelShown() const;

private:
    engine::Routine GoBackIfNothingShows();
};

}  // namespace game
