#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/settings/Settings.h"
#include "engine/ui/ButtonCallReceiver.h"

namespace game {

/// Lifts an overlay that keeps taps off what lies below it. The scene binds EnableControls,
/// either to an animation event or to a button's call, both named "EnableControls".
class EnableControll : public engine::Component,
                       public engine::AnimationEventReceiver,
                       public engine::ButtonCallReceiver {
public:
    static constexpr std::string_view kTypeName = "EnableControll";

    engine::Ref<engine::Entity> DisableLocker;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("DisableLocker", &EnableControll::DisableLocker));
    }

    /// Hides DisableLocker.
    void EnableControls();

    void OnAnimationEvent(std::string_view name) override;
    bool OnButtonCall(std::string_view operation) override;
};

}  // namespace game
