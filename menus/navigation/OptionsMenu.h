#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/ButtonCallReceiver.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The options screen, on the home screen and over a level's pause panel: music and effects
/// volume in steps, reduced flashes, full screen (only for a desktop window), the ghost of the
/// best run and resetting the saved progress (its version label is a VersionLabel). Each change
/// is applied at once (the sound service, the content's flash effects, the window) and kept in
/// the settings store (level/PlayerOptions.h).
///
/// Its buttons reach it through their Calls, so it sits on an ancestor of them all:
/// "OpenOptions", "CloseOptions", "MusicDown", "MusicUp", "EffectsDown", "EffectsUp",
/// "ToggleReducedFlashes", "ToggleFullScreen", "ToggleGhost", and for the reset "ResetProgress"
/// (asks), "ConfirmReset" (asks once more, then clears) and "CancelReset".
class OptionsMenu : public engine::Component, public engine::ButtonCallReceiver {
public:
    static constexpr std::string_view kTypeName = "OptionsMenu";

    /// The options screen; shown by OpenOptions, hidden at start and by CloseOptions.
    engine::Ref<engine::Entity> Panel;
    /// "70%" beside each volume's buttons, and a bar filled as far as the volume.
    engine::Ref<engine::TextLabel> MusicValue;
    engine::Ref<engine::Image> MusicBar;
    engine::Ref<engine::TextLabel> EffectsValue;
    engine::Ref<engine::Image> EffectsBar;
    /// "On" or "Off" on each switch.
    engine::Ref<engine::TextLabel> ReducedFlashesValue;
    engine::Ref<engine::TextLabel> FullScreenValue;
    engine::Ref<engine::TextLabel> GhostValue;
    /// The full screen switch's row, shown only for a desktop window.
    engine::Ref<engine::Entity> FullScreenRow;
    /// The question a reset asks, twice, and its text.
    engine::Ref<engine::Entity> ConfirmPanel;
    engine::Ref<engine::TextLabel> ConfirmText;
    /// Says that the progress was cleared, until the screen closes.
    engine::Ref<engine::Entity> ResetDone;
    /// Opens the scene afresh when the screen closes after a reset, so that what it shows of
    /// the progress (the stage select's gems) is read again; off in a level, which plays on.
    bool ReloadSceneAfterReset = false;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("Panel", &OptionsMenu::Panel), Field("MusicValue", &OptionsMenu::MusicValue),
            Field("MusicBar", &OptionsMenu::MusicBar), Field("EffectsValue", &OptionsMenu::EffectsValue),
            Field("EffectsBar", &OptionsMenu::EffectsBar),
            Field("ReducedFlashesValue", &OptionsMenu::ReducedFlashesValue),
            Field("FullScreenValue", &OptionsMenu::FullScreenValue), Field("GhostValue", &OptionsMenu::GhostValue),
            Field("FullScreenRow", &OptionsMenu::FullScreenRow), Field("ConfirmPanel", &OptionsMenu::ConfirmPanel),
            Field("ConfirmText", &OptionsMenu::ConfirmText), Field("ResetDone", &OptionsMenu::ResetDone),
            Field("ReloadSceneAfterReset", &OptionsMenu::ReloadSceneAfterReset));
    }

    static constexpr std::string_view kFirstQuestion = "Clear all progress?\nGems, scores, hints";
    static constexpr std::string_view kSecondQuestion = "Are you sure?\nThis cannot be undone";

    void OnStart() override;
    bool OnButtonCall(std::string_view operation) override;

    /// Whether the options screen shows (Esc and back close it first).
    bool IsOpen() const;
    void Open();
    /// Closes the question if one is asked, else the screen.
    void Close();
    /// How many times a reset has asked so far: 0 (none asked), 1 or 2.
    int ResetQuestionsAsked() const { return questionsAsked_; }

private:
    void StepMusic(int steps);
    void StepEffects(int steps);
    void ToggleReducedFlashes();
    void ToggleFullScreen();
    void ToggleGhost();
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void Show();

    int questionsAsked_ = 0;
    bool progressReset_ = false;
};

}  // namespace game
