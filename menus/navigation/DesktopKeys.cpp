#include "menus/navigation/DesktopKeys.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "level/SceneNames.h"
#include "menus/cutscenes/StageScript.h"
#include "menus/navigation/HideWhenLevelOver.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/MainMenuScript.h"
#include "menus/navigation/OptionsMenu.h"

namespace game {
namespace {

using engine::GamepadButton;
using engine::Key;

// The first live T in the active scene, or null.
template <class T>
T* FindLive(engine::Engine& engine) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return nullptr;
    for (engine::Entity* root : scene->RootEntities())
        if (T* found = root->GetComponentInChildren<T>(); found && found->IsLive()) return found;
    return nullptr;
}

bool ClickIfLive(const engine::Ref<engine::Button>& button) { return button && button->Click(); }

bool BackPressed(const engine::Input& input) {
    return input.KeyPressed(Key::Escape) || input.KeyPressed(Key::Back) ||
           input.GamepadButtonPressed(GamepadButton::B);
}

// A tap that began on no button: the buttons take their own taps.
bool TappedOffTheButtons(engine::Engine& engine, const engine::Input& input) {
    if (!input.PrimaryButtonReleased()) return false;
    const auto* ui = engine.Find<engine::UiSystem>();
    return !ui || !ui->ButtonAt(input.PrimaryPressPosition());
}

bool PageTurnPressed(engine::Engine& engine, const engine::Input& input) {
    return input.KeyPressed(Key::Space) || input.KeyPressed(Key::Enter) ||
           input.GamepadButtonPressed(GamepadButton::A) || TappedOffTheButtons(engine, input);
}

void HandleLevel(engine::Engine& engine, const engine::Input& input, InGameMenu& menu) {
    if (input.KeyPressed(Key::R)) return menu.ReplayThisLevel();
    if (!BackPressed(input) && !input.GamepadButtonPressed(GamepadButton::Start)) return;
    // A finished or lost level keeps its own panel up.
    if (menu.IsPaused() || !HideWhenLevelOver::IsOver(HideWhenLevelOver::FindManager(engine))) menu.PlayPause();
}

void HandleCutScene(engine::Engine& engine, const engine::Input& input, StageScript& panel) {
    if (BackPressed(input))
        panel.SkipToEnd();
    else if (PageTurnPressed(engine, input))
        panel.TurnPage();
}

}  // namespace

bool DesktopKeys::Handle(engine::Engine& engine, const engine::Input& input) {
    // Most frames nothing was pressed, and a tap means something here only in a cut scene: the
    // scene is not searched then (a runner taps to jump all the time).
    const bool tapInCutScene =
        input.PrimaryButtonReleased() && engine.Scenes().ActiveSceneName() == SceneNames::kCutScene;
    if (!input.AnyKeyOrGamepadPressed() && !tapInCutScene) return true;
    // An open options screen (over a menu or a paused level) comes first: Back closes its
    // question or the screen itself, and nothing else happens until it is closed.
    if (OptionsMenu* options = FindLive<OptionsMenu>(engine); options && options->IsOpen()) {
        if (BackPressed(input)) options->Close();
        return true;
    }
    if (InGameMenu* menu = FindLive<InGameMenu>(engine)) {
        HandleLevel(engine, input, *menu);
        return true;
    }
    if (StageScript* panel = FindLive<StageScript>(engine)) {
        HandleCutScene(engine, input, *panel);
        return true;
    }
    if (!BackPressed(input)) return true;
    // A screen that marks its own way back (a BackButton) is left by it.
    if (const auto* ui = engine.Find<engine::UiSystem>())
        if (engine::Button* back = engine::BackButton::Reachable(*ui); back && back->Click()) return true;
    if (MainMenuScript* menu = FindLive<MainMenuScript>(engine))
        return ClickIfLive(menu->StoryHome) || ClickIfLive(menu->Home);
    return true;
}

engine::FocusBindings DesktopKeys::FocusBindings() {
    engine::FocusBindings bindings;
    bindings.up = {{Key::Up}, {GamepadButton::DpadUp}};
    bindings.down = {{Key::Down}, {GamepadButton::DpadDown}};
    bindings.left = {{Key::Left}, {GamepadButton::DpadLeft}};
    bindings.right = {{Key::Right}, {GamepadButton::DpadRight}};
    bindings.next = {{Key::Tab}, {}};
    bindings.backward = {Key::Shift};
    bindings.press = {{Key::Enter, Key::Space}, {GamepadButton::A}};
    return bindings;
}

bool DesktopKeys::FocusAllowed(engine::Engine& engine) {
    if (FindLive<StageScript>(engine)) return false;
    if (InGameMenu* menu = FindLive<InGameMenu>(engine))
        return menu->IsPaused() || HideWhenLevelOver::IsOver(HideWhenLevelOver::FindManager(engine));
    return true;
}

void DesktopKeys::PauseLevelInPlay(engine::Engine& engine) {
    InGameMenu* menu = FindLive<InGameMenu>(engine);
    if (menu && !menu->IsPaused() && !HideWhenLevelOver::IsOver(HideWhenLevelOver::FindManager(engine)))
        menu->PlayPause();
}

}  // namespace game
