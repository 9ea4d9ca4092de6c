#pragma once

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace game {

/// An amount of damage a harmful entity may carry. The game's hits cost a fixed number of hearts
/// whatever this says; it is kept for scenes that set it.
class DamageScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DamageScript";

    int HealthToTake = 0;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("HealthToTake", &DamageScript::HealthToTake));
    }

    int TakeDamage() const { return HealthToTake; }
};

}  // namespace game
