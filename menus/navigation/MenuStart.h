#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/settings/Settings.h"

namespace game {

/// Shows `_canvas` 4.9 seconds of game time after its scene starts (the home screen's hint).
class MenuStart : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MenuStart";

    static constexpr float kDelay = 4.9f;

    engine::Ref<engine::Entity> _canvas;

    static constexpr auto Settings() { return engine::Fields(engine::Field("_canvas", &MenuStart::_canvas)); }

    void OnStart() override;

private:
    engine::Routine ShowCanvas();
};

}  // namespace game
