#pragma once

#include <string_view>

#include "engine/Component.h"

namespace engine {

class Button;
class UiSystem;

/// Marks the button on its entity as the way back from the screen it sits on: the game's Back
/// (a key or a controller button) presses it, as a tap would, while a finger could press it.
class BackButton : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "BackButton";

    /// The marked button a finger could press now (see UiSystem::FocusTargets); of several, the
    /// one drawn last, on top. Null when there is none.
    static Button* Reachable(const UiSystem& ui);
};

}  // namespace engine
