#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

/// Goes back to the first scene 8 seconds of game time after it is switched on. The loading
/// scene carries one, so that a loading screen whose target never comes still leads somewhere.
class LoadMenuLastScene : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LoadMenuLastScene";

    static constexpr float kDelay = 8.0f;

    void OnEnable() override;

private:
    engine::Routine ReturnToFirstScene();
};

}  // namespace game
