/*
 * Carries a click from the button to its sound, its listeners and its named calls, and works out
 * the look to show. Click checks that the button may act, then hands each listener and call to
 * CallGuarded in turn. Named calls climb the entity's parents until a receiver accepts them. The
 * same climb decides interactability, which both clicks and colours depend on.
 */
#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/ButtonCallReceiver.h"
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

void WarnButtonNotSet(const Component& owner, std::string_view ownerType, std::string_view setting) {
    LogWarning(owner.GetEntity().Path() + ": " + std::string(ownerType) + "." + std::string(setting) +
               " is not set; that button does nothing");
}

bool Button::Click() {
    if (!IsLive() || !IsInteractable()) return false;
    // A listener may add or remove listeners; this click goes to the ones there when it began.
    PlayClickSound();
    // Iterating listeners_ itself would break if a listener called AddListener or
    // RemoveAllListeners, since either can invalidate the loop's iterators.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) CallGuarded(*this, "Button click", listener);
    for (const std::string& operation : Calls) OfferCall(operation);
    return true;
}

void Button::PlayClickSound() {
    if (ClickSound.Empty()) return;
    auto* backend = GetEngine().Find<AudioBackend>();
    auto* library = GetEngine().Find<SoundLibrary>();
    // A missing backend or library only makes the click silent; listeners and calls still run.
    if (!backend || !library) return;
    if (auto clip = library->Clip(SoundPlayer::ClipName(ClickSound))) backend->PlayOneShot({}, std::move(clip));
}

void Button::OfferCall(const std::string& operation) {
    for (Entity* e = &GetEntity(); e; e = e->Parent())
        for (const auto& component : e->Components()) {
            auto* receiver = dynamic_cast<ButtonCallReceiver*>(component.get());
            if (!receiver || !component->IsLive()) continue;
            // Stays false when the receiver declines, so the search moves on to the next
            // component, then to the parent.
            bool answered = false;
            CallGuarded(*this, "Button call", [&] { answered = receiver->OnButtonCall(operation); });
            if (answered) return;
        }
    LogWarning(GetEntity().Path() + ": no component on this button or above it answers the call \"" + operation + "\"");
}

// One live group that is switched off, at any height, is enough to disable the button; groups that
// aren't live have no say.
bool Button::IsInteractable() const {
    if (!Interactable) return false;
    for (const Entity* e = &GetEntity(); e; e = e->Parent())
        for (const FadingGroup* group : e->GetComponents<FadingGroup>())
            if (group->IsLive() && !group->Interactable) return false;
    return true;
}

// Disabled wins over a held press: with pressed_ true and a blocking group above, the result is
// Disabled.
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
