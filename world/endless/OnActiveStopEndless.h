#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "world/endless/EndlessScript.h"

namespace game {

/// Ends the Endless run each time its entity becomes enabled: the scene puts it on something
/// shown only once the run is lost (the game-over panel).
class OnActiveStopEndless : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "OnActiveStopEndless";

    engine::Ref<EndlessScript> endless;

    static constexpr auto Settings() { return engine::Fields(engine::Field("endless", &OnActiveStopEndless::endless)); }

    void OnEnable() override {
        if (endless)
            endless->die();
        else
            engine::LogWarning(GetEntity().Path() + ": OnActiveStopEndless has no endless to stop");
    }
};

}  // namespace game
