#pragma once

#include <string_view>

#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

class MainMenuScript;

/// Shows the background of the stage in focus on the stage select, and only that one.
class StageSelectBackgroundChanger : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StageSelectBackgroundChanger";

    /// One background per stage, in story order.
    std::vector<engine::Ref<engine::Entity>> StageBackgrounds;
    engine::Ref<MainMenuScript> _mainMenu;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("StageBackgrounds", &StageSelectBackgroundChanger::StageBackgrounds),
                              Field("_mainMenu", &StageSelectBackgroundChanger::_mainMenu));
    }

    /// Hides the five backgrounds, then shows the one of the menu's current stage.
    void BackgroundSwitch();

    /// The stage whose background was shown last.
    int Shown() const { return x; }

private:
    void SetBackgroundActive(int index, bool active) const;

    int x = 0;
};

}  // namespace game
