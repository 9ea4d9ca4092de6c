#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace engine {

class FadingGroup;

/// Fades the FadingGroup on its entity in from nothing each time the entity is shown, so a panel
/// that comes and goes (the pause panel) arrives whole, its buttons and text with its frame. It
/// counts unscaled time: the game is frozen while such panels show.
class FadeInOnEnable : public Component {
public:
    static constexpr std::string_view kTypeName = "FadeInOnEnable";

    /// Seconds from nothing to fully shown.
    float Seconds = 0.2f;

    static constexpr auto Settings() { return Fields(Field("Seconds", &FadeInOnEnable::Seconds)); }

    void OnEnable() override;
    void OnFrame() override;

private:
    void Show(float alpha);

    float elapsed_ = 0.0f;
};

}  // namespace engine
