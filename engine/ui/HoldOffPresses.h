#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace engine {

class Entity;

/// Makes the buttons on its entity and below it take no press that begins before the entity
/// has been shown for Seconds of real time, so a panel that comes up by itself over play does
/// not catch a tap or a key meant for the game: a finger already down when it appears, or a
/// press begun while it fades in, does nothing. Counted in unscaled time, from each time the
/// entity is shown: the game is often frozen while such panels show.
class HoldOffPresses : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "HoldOffPresses";

    /// Real seconds after being shown before presses count; 0 or less holds none off.
    float Seconds = 0.6f;

    /// The settings scene files fill.
    static constexpr auto Settings() { return Fields(Field("Seconds", &HoldOffPresses::Seconds)); }

    /// Whether a press beginning now is held off: live, and shown for less than Seconds.
    bool HoldsOffNow() const;
    /// Whether a live HoldOffPresses on `entity` or above it holds a press beginning now off.
    static bool HoldsOffPressesOn(const Entity& entity);

    /// Starts the count.
    void OnEnable() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace engine
