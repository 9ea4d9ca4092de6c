#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Controls a whole UI subtree at once: its Alpha multiplies the alpha of everything on this
/// entity and below (nested groups multiply); with Interactable off no button below clicks;
/// with BlocksRaycasts off nothing below takes pointer input. A disabled group has no effect.
/// An animation's alpha key sets Alpha, so a clip can fade a whole page of pictures and text.
class FadingGroup : public Component, public AnimationTarget {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "FadingGroup";

    float Alpha = 1.0f;          ///< 0..1, multiplies the subtree's alpha
    bool Interactable = true;    ///< off: buttons in the subtree show disabled and do not click
    bool BlocksRaycasts = true;  ///< off: the subtree takes no pointer input; what lies below gets it

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("Alpha", &FadingGroup::Alpha), Field("Interactable", &FadingGroup::Interactable),
                      Field("BlocksRaycasts", &FadingGroup::BlocksRaycasts));
    }

    void SetAnimatedAlpha(float alpha) override { Alpha = alpha; }  ///< sets Alpha
};

}  // namespace engine
