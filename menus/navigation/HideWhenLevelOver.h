#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "level/GameManager.h"

namespace engine {
class Engine;
}

namespace game {

/// Takes the pause button away once the level is over: a finished or lost level shows its own
/// panel, and a pause panel over it would only hide the way on. The level's GameManager is the
/// one on the entity tagged "GameManager"; the level never comes back from over, so neither does
/// the button.
class HideWhenLevelOver : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HideWhenLevelOver";

    /// Finds the level's GameManager.
    void OnStart() override;
    /// Checks after every frame step, so the button is gone in the frame the level ends.
    void OnLateFrame() override;

    /// Whether `manager`'s level is finished or lost (false with no manager).
    static bool IsOver(const GameManager* manager);
    /// The live GameManager of the running level, or null.
    static GameManager* FindManager(const engine::Engine& engine);

private:
    engine::Ref<GameManager> manager_;
};

}  // namespace game
