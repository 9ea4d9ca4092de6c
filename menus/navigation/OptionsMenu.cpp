/*
 * Runs the options screen and the two-step question before progress is reset. Buttons arrive by
 * name in OnButtonCall, which picks the matching method. A changed option is read from the store,
 * altered and saved, then passed to the running sound or render service if there is one, and Show
 * refreshes the labels. Full screen goes the other way round: the window changes first and its
 * result is saved. questionsAsked_ tracks the reset question, and progressReset_ remembers a
 * finished reset until the panel closes.
 */
#include "menus/navigation/OptionsMenu.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "level/GameBuild.h"
#include "level/PlayerOptions.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::Entity>& entity, bool active) {
    if (entity) entity->SetActive(active);
}

void SetText(const engine::Ref<engine::TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Rounds to the nearest whole percent: 0.256 gives 26%, where a plain cast would cut it to 25%.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%"; }

const char* OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

// Leaves the labels unfilled, since Open does that. The full-screen row appears only when a
// GameBuild is found and has a desktop window.
void OptionsMenu::OnStart() {
    SetActive(Panel, false);
    SetActive(ConfirmPanel, false);
    SetActive(ResetDone, false);
    const GameBuild* build = GetEngine().Find<GameBuild>();
    SetActive(FullScreenRow, build && build->desktopWindow);
}

// Compares the whole name exactly and returns false, with nothing run, when no entry matches.
bool OptionsMenu::OnButtonCall(std::string_view operation) {
    using Operation = void (*)(OptionsMenu&);
    struct Named {
        std::string_view name;
        Operation call;
    };
    // The lambdas capture nothing, which is what lets them convert to plain function pointers in a
    // constant table. The menu is handed in at the call.
    static constexpr Named kOperations[] = {
        {"OpenOptions", [](OptionsMenu& menu) { menu.Open(); }},
        {"CloseOptions", [](OptionsMenu& menu) { menu.Close(); }},
        {"MusicDown", [](OptionsMenu& menu) { menu.StepMusic(-1); }},
        {"MusicUp", [](OptionsMenu& menu) { menu.StepMusic(1); }},
        {"EffectsDown", [](OptionsMenu& menu) { menu.StepEffects(-1); }},
        {"EffectsUp", [](OptionsMenu& menu) { menu.StepEffects(1); }},
        {"ToggleReducedFlashes", [](OptionsMenu& menu) { menu.ToggleReducedFlashes(); }},
        {"ToggleFullScreen", [](OptionsMenu& menu) { menu.ToggleFullScreen(); }},
        {"ToggleGhost", [](OptionsMenu& menu) { menu.ToggleGhost(); }},
        {"ResetProgress", [](OptionsMenu& menu) { menu.AskReset(); }},
        {"ConfirmReset", [](OptionsMenu& menu) { menu.ConfirmReset(); }},
        {"CancelReset", [](OptionsMenu& menu) { menu.CancelReset(); }},
    };
    for (const Named& named : kOperations)
        if (named.name == operation) {
            named.call(*this);
            return true;
        }
    return false;
}

// An unset Panel counts as closed.
bool OptionsMenu::IsOpen() const { return Panel && Panel->ActiveInHierarchy(); }

void OptionsMenu::Open() {
    SetActive(Panel, true);
    SetActive(ConfirmPanel, false);
    SetActive(ResetDone, false);
    // Drops a question left half answered, so a reset must again be confirmed from the first one.
    questionsAsked_ = 0;
    Show();
}

// With a question pending, this dismisses just the question, and a second call closes the panel.
// After a finished reset the count is back at 0, so one call is enough.
void OptionsMenu::Close() {
    if (questionsAsked_ > 0) {
        CancelReset();
        return;
    }
    SetActive(Panel, false);
    if (progressReset_ && ReloadSceneAfterReset) GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveSceneName());
    // Cleared so that closing the panel again later doesn't reload the scene a second time.
    progressReset_ = false;
}

// What the screen shows is read back from the store, so it says what was kept.
void OptionsMenu::Show() {
    const PlayerOptions options = PlayerOptions::Current();
    SetText(MusicValue, Percent(options.musicVolume));
    SetText(EffectsValue, Percent(options.effectsVolume));
    if (MusicBar) MusicBar->FillAmount = options.musicVolume;
    if (EffectsBar) EffectsBar->FillAmount = options.effectsVolume;
    SetText(ReducedFlashesValue, OnOff(options.reducedFlashes));
    const engine::Renderer* renderer = GetEngine().Find<engine::Renderer>();
    // The window's real state wins over the kept option, which is the fallback when there is no
    // renderer.
    SetText(FullScreenValue, OnOff(renderer ? renderer->IsFullscreen() : options.fullScreen));
    SetText(GhostValue, OnOff(options.ghost));
}

namespace {

// Changes the kept options with `change` and saves them; false without a store.
template <class Change>
bool ChangeOptions(engine::Engine& engine, Change change) {
    engine::SettingsStore* store = engine.Find<engine::SettingsStore>();
    if (!store) return false;
    // The full set is read afresh before each change, so saving one option writes the others back
    // as they were kept.
    PlayerOptions options = PlayerOptions::Read(store);
    change(options);
    options.Save(*store);
    return true;
}

// One volume moved by `steps`, kept, and handed to the sound service by `apply`.
void StepVolume(engine::Engine& engine, float PlayerOptions::*volume, void (engine::AudioSystem::*apply)(float),
                int steps) {
    float stepped = 0.0f;
    const bool kept = ChangeOptions(engine, [&](PlayerOptions& options) {
        stepped = options.*volume = PlayerOptions::StepVolume(options.*volume, steps);
    });
    // If nothing was kept, stepped is still 0, and passing it on would set the volume to zero.
    if (auto* audio = engine.Find<engine::AudioSystem>(); audio && kept) (audio->*apply)(stepped);
}

}  // namespace

void OptionsMenu::StepMusic(int steps) {
    StepVolume(GetEngine(), &PlayerOptions::musicVolume, &engine::AudioSystem::SetMusicVolume, steps);
    Show();
}

void OptionsMenu::StepEffects(int steps) {
    StepVolume(GetEngine(), &PlayerOptions::effectsVolume, &engine::AudioSystem::SetEffectsVolume, steps);
    Show();
}

// Follows the same rule as the volumes: the renderer's content is told the new value only once it
// has been saved.
void OptionsMenu::ToggleReducedFlashes() {
    bool reduced = false;
    const bool kept = ChangeOptions(
        GetEngine(), [&](PlayerOptions& options) { reduced = options.reducedFlashes = !options.reducedFlashes; });
    if (auto* content = GetEngine().Find<engine::RenderContent>(); content && kept) content->SetFlashesReduced(reduced);
    Show();
}

void OptionsMenu::ToggleFullScreen() {
    const GameBuild* build = GetEngine().Find<GameBuild>();
    engine::Renderer* renderer = GetEngine().Find<engine::Renderer>();
    if (!build || !build->desktopWindow || !renderer) return;
    // Saves the state the renderer reports after the switch instead of negating the old option,
    // and saves nothing when the switch returns false.
    if (renderer->ToggleFullscreen())
        ChangeOptions(GetEngine(), [&](PlayerOptions& options) { options.fullScreen = renderer->IsFullscreen(); });
    Show();
}

// Changes the stored option alone; no running service is told.
void OptionsMenu::ToggleGhost() {
    ChangeOptions(GetEngine(), [](PlayerOptions& options) { options.ghost = !options.ghost; });
    Show();
}

// Starts at the first question whatever the count was, so asking again during the second question
// goes back one step.
void OptionsMenu::AskReset() {
    questionsAsked_ = 1;
    SetActive(ResetDone, false);
    SetText(ConfirmText, std::string(kFirstQuestion));
    SetActive(ConfirmPanel, true);
}

// Moves one step per call: 0 is ignored, 1 puts the second question, and 2 carries out the reset.
void OptionsMenu::ConfirmReset() {
    if (questionsAsked_ == 0) return;
    if (questionsAsked_ == 1) {
        questionsAsked_ = 2;
        SetText(ConfirmText, std::string(kSecondQuestion));
        return;
    }
    if (auto* store = GetEngine().Find<engine::SettingsStore>()) ResetProgress(*store);
    progressReset_ = true;
    questionsAsked_ = 0;
    SetActive(ConfirmPanel, false);
    SetActive(ResetDone, true);
}

// Leaves progressReset_ alone, so backing out of a later question doesn't lose the reload owed for
// an earlier reset.
void OptionsMenu::CancelReset() {
    questionsAsked_ = 0;
    SetActive(ConfirmPanel, false);
}

}  // namespace game
