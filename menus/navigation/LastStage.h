#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace game {

/// Remembers, when its level closes, which stage the level belongs to (0 to 4 in story order),
/// so that the menu can reopen the stage select there.
class LastStage : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LastStage";

    int Stage = 0;

    static constexpr auto Settings() { return engine::Fields(engine::Field("Stage", &LastStage::Stage)); }

    void OnDisable() override;
};

}  // namespace game
