#include "engine/ui/Button.h"

#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/ui/FadingGroup.h"

namespace engine {

void Button::AddListener(std::function<void()> listener) {
    if (!listener) {
        LogWarning(GetEntity().Path() + ": Button.AddListener was given an empty function; ignored");
        return;
    }
    listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::Click() {
    if (!IsLive() || !IsInteractable()) return false;
    // A listener may add or remove listeners; this click goes to the ones there when it began.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) CallGuarded(*this, "Button click", listener);
    return true;
}

bool Button::IsInteractable() const {
    if (!Interactable) return false;
    for (const Entity* e = &GetEntity(); e; e = e->Parent())
        for (const FadingGroup* group : e->GetComponents<FadingGroup>())
            if (group->IsLive() && !group->Interactable) return false;
    return true;
}

Button::State Button::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Color Button::CurrentColor() const {
    switch (CurrentState()) {
        case State::Pressed:
            return PressedColor;
        case State::Disabled:
            return DisabledColor;
        case State::Normal:
            break;
    }
    return NormalColor;
}

}  // namespace engine
