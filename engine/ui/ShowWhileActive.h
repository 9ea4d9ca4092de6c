#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Follows one entity's own active flag with others: WhileActive show while Watched is active,
/// Otherwise while it is not. A cut scene panel uses it to say "The End" instead of "Next" on its
/// last page. It checks after the frame steps, once the page animations have moved.
class ShowWhileActive : public Component {
public:
    static constexpr std::string_view kTypeName = "ShowWhileActive";

    Ref<Entity> Watched;
    std::vector<Ref<Entity>> WhileActive;
    std::vector<Ref<Entity>> Otherwise;

    static constexpr auto Settings() {
        return Fields(Field("Watched", &ShowWhileActive::Watched), Field("WhileActive", &ShowWhileActive::WhileActive),
                      Field("Otherwise", &ShowWhileActive::Otherwise));
    }

    void OnStart() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    void Follow();
};

}  // namespace engine
