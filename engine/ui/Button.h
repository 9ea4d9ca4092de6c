#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/SpriteKind.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Something to tap. Pressing it and letting go over it clicks it (the UiSystem turns pointer
/// input into clicks). Its look follows its state through the Image on the same entity: the
/// state's colour multiplies the image colour and the state's sprite, when set, replaces the
/// image's sprite. A label is a TextLabel on a child entity.
///
/// Code adds listeners; a scene binds operations by name through Calls (see
/// ButtonCallReceiver). A click plays ClickSound, then runs the listeners, then the calls.
class Button : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "Button";

    /// Off: clicks are ignored and the disabled look is shown.
    bool Interactable = true;
    engine::Color NormalColor = engine::Color::White();      ///< tint when idle
    engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};   ///< tint while a pointer holds it
    engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< tint when not interactable
    AssetRef<SpriteKind> PressedSprite;   ///< shown while pressed instead of the image's; empty: none
    AssetRef<SpriteKind> DisabledSprite;  ///< shown while disabled instead of the image's; empty: none
    /// Played once on every click, on no channel, so it sounds on after a scene change; empty: none.
    SoundClipRef ClickSound;
    /// Operations offered to the nearest ButtonCallReceiver on this entity or above on each click.
    std::vector<std::string> Calls;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("Interactable", &Button::Interactable), Field("NormalColor", &Button::NormalColor),
                      Field("PressedColor", &Button::PressedColor), Field("DisabledColor", &Button::DisabledColor),
                      Field("PressedSprite", &Button::PressedSprite), Field("DisabledSprite", &Button::DisabledSprite),
                      Field("ClickSound", &Button::ClickSound), Field("Calls", &Button::Calls));
    }

    /// The look a button can show.
    enum class State { Normal, Pressed, Disabled };

    /// Adds a listener; listeners run in the order added, each on its own (a failing one is
    /// logged and the next still runs). An empty function is refused with a log line.
    void AddListener(std::function<void()> listener);
    /// Removes every listener.
    void RemoveAllListeners();
    /// Clicks from code: plays the click sound and calls the listeners and the bound calls when
    /// the button is live and interactable, and tells whether it did. A call that no receiver
    /// answers logs one line naming the button and the call.
    bool Click();

    /// Interactable, and no live FadingGroup above (or on) this entity turns interaction off.
    bool IsInteractable() const;
    /// A pointer went down on this button and is still held.
    bool IsPressed() const { return pressed_; }
    /// Shows the button held or let go; the UI system does this as a pointer goes down on it
    /// and comes up. Pressing calls no listener: a click is a press and a release over it.
    void SetPressed(bool pressed) { pressed_ = pressed; }
    /// The look the button shows now.
    State CurrentState() const;
    /// The tint for the current state.
    engine::Color CurrentColor() const;

    /// A button that stops being live lets go of its press.
    void OnDisable() override { pressed_ = false; }

private:
    void PlayClickSound();
    void OfferCall(const std::string& operation);

    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

/// Logs that `owner` (a component of class `ownerType`) has no button in its setting `setting`,
/// naming its entity, so that the scene can be mended.
void WarnButtonNotSet(const Component& owner, std::string_view ownerType, std::string_view setting);

/// Makes a click on `button`, held in `owner`'s setting `setting`, call `onClick` on `owner`. A
/// button the scene left unset is told once (WarnButtonNotSet) and does nothing.
template <class Owner>
void ListenToButton(const Ref<Button>& button, Owner& owner, std::string_view setting, void (Owner::*onClick)()) {
    if (!button) return WarnButtonNotSet(owner, Owner::kTypeName, setting);
    button->AddListener([&owner, onClick] { (owner.*onClick)(); });
}

}  // namespace engine
