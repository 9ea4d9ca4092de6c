#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/scene/Settings.h"

namespace game {

/// Follows one entity's own active flag with others: WhileActive show while Watched is active,
/// Otherwise while it is not. A cut scene panel uses it to say "The End" instead of "Next" on its
/// last page. It checks after the frame steps, once the page animations have moved.
class ShowWhileActive : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ShowWhileActive";

    engine::Ref<engine::Entity> Watched;
    std::vector<engine::Ref<engine::Entity>> WhileActive;
    std::vector<engine::Ref<engine::Entity>> Otherwise;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("Watched", &ShowWhileActive::Watched),
                              Field("WhileActive", &ShowWhileActive::WhileActive),
                              Field("Otherwise", &ShowWhileActive::Otherwise));
    }

    void OnStart() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    void Follow();
};

}  // namespace game
