#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"

namespace game {

/// Tells the player whether a button leads anywhere yet. While the build list has the scene the
/// button opens, the button works and ShownWhenAvailable shows; while it has not (a level still
/// to be made), the button cannot be pressed and ShownWhenMissing shows instead, a lock and
/// "Coming soon". It only asks the build list, so a level added there later unlocks its buttons
/// by itself. It decides once, as its scene is built, so no frame shows the wrong look.
class SceneAvailability : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SceneAvailability";

    /// The scene the button leads to.
    std::string SceneName;
    /// When 0 or more, the scene must also sit at this place of the build list (buttons that open
    /// a level by its build index).
    int BuildIndex = -1;
    /// Leads to the level after the one this component sits in (the name of its scene with the
    /// last digit counted on) instead of SceneName.
    bool NextLevel = false;
    /// Made unpressable while the scene is missing; may be unset.
    engine::Ref<engine::Button> Target;
    std::vector<engine::Ref<engine::Entity>> ShownWhenAvailable;
    std::vector<engine::Ref<engine::Entity>> ShownWhenMissing;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("SceneName", &SceneAvailability::SceneName), Field("BuildIndex", &SceneAvailability::BuildIndex),
            Field("NextLevel", &SceneAvailability::NextLevel), Field("Target", &SceneAvailability::Target),
            Field("ShownWhenAvailable", &SceneAvailability::ShownWhenAvailable),
            Field("ShownWhenMissing", &SceneAvailability::ShownWhenMissing));
    }

    void OnCreate() override;

    /// Whether the scene was there when this component decided.
    bool Available() const { return available_; }
    /// The scene looked for ("" when NextLevel is set in a scene whose name ends in no digit).
    std::string WantedScene() const;

    /// Whether `scenes` knows `name`, and, when `buildIndex` is 0 or more, has it at that place.
    static bool SceneExists(const engine::SceneManager& scenes, std::string_view name, int buildIndex);

private:
    bool available_ = false;
};

}  // namespace game
