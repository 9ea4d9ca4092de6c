/*
 * Carries out a level's menu actions: it wires the buttons at start, freezes play by setting the
 * global time scale to 0, and asks the scene manager for other scenes by name. Actions arrive
 * through button listeners, through names given to OnButtonCall or, for pause and replay, directly
 * from DesktopKeys. PlayPause keeps the pause flag, the pause panel and the time scale in step, so
 * pausing and resuming should go through it.
 */
#include "menus/navigation/InGameMenu.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"
#include "level/SceneNames.h"

namespace game {

void InGameMenu::OnStart() {
    SetUpCanvas();
    // ReplayLevel, PauseButton and HomeButton are required; a scene that leaves one out is told so.
    if (BackToStageSelectButton)
        engine::ListenToButton(BackToStageSelectButton, *this, "BackToStageSelectButton",
                               &InGameMenu::LoadHomeWithStage);
    if (NextLevel) engine::ListenToButton(NextLevel, *this, "NextLevel", &InGameMenu::LoadNextLevel);
    engine::ListenToButton(ReplayLevel, *this, "ReplayLevel", &InGameMenu::ReplayThisLevel);
    engine::ListenToButton(PauseButton, *this, "PauseButton", &InGameMenu::PlayPause);
    engine::ListenToButton(HomeButton, *this, "HomeButton", &InGameMenu::LoadHome);
    if (nextStageButton) engine::ListenToButton(nextStageButton, *this, "nextStageButton", &InGameMenu::LoadNewStage);
}

void InGameMenu::SetUpCanvas() {
    _canvas = GetEntity().GetComponent<engine::CanvasScaler>();
    // Without a canvas scaler only the scaling is skipped; OnStart still wires the buttons.
    if (!_canvas) {
        engine::Log("THERE IS NO CANVAS ON THIS OBJECT");
        return;
    }
    _canvas->ScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    _canvas->ReferenceResolution = kReferenceResolution;
    _canvas->MatchWidthOrHeight = kMatchWidthOrHeight;
}

void InGameMenu::PlayPause() {
    _pause = !_pause;
    if (_pause) {
        if (PauseCanvas) PauseCanvas->SetActive(true);
        // Saved before the scale is zeroed, so that resuming brings back the speed the level had:
        // at 0.5, pausing stores 0.5 and sets 0, and resuming sets 0.5 again.
        currentTimeScale = engine::Time::Scale();
        engine::Time::SetScale(0.0f);
    } else {
        if (PauseCanvas) PauseCanvas->SetActive(false);
        engine::Time::SetScale(currentTimeScale);
    }
}

void InGameMenu::ReplayThisLevel() {
    // A replay can be asked for while paused, when the scale is 0; it becomes 1 whatever PlayPause
    // saved.
    engine::Time::SetScale(1.0f);
    GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveSceneName());
}

void InGameMenu::LoadHome() { GetEngine().Scenes().LoadScene(SceneNames::kMenu); }

void InGameMenu::LoadHomeWithStage() { GetEngine().Scenes().LoadScene(SceneNames::kMenuWithStage); }

void InGameMenu::LoadHomeWithoutAds() { GetEngine().Scenes().LoadScene(SceneNames::kMenuWithoutAds); }

void InGameMenu::LoadNewStage() {
    // Written before the scene is asked for, because CutSceneManager reads this key when it
    // starts.
    SavedProgress::WriteString(SavedProgressKeys::kStageScene, nextStageFirstLevelString);
    GetEngine().Scenes().LoadScene(SceneNames::kCutScene);
}

std::string InGameMenu::NextLevelName(std::string_view sceneName) {
    if (sceneName.empty()) return {};
    const char last = sceneName.back();
    if (last < '0' || last > '9') return {};
    sceneName.remove_suffix(1);
    return std::string(sceneName) + std::to_string(last - '0' + 1);
}

// A name the build list does not know (after a fifth level, or a level not made yet) is
// refused by the scene manager with a log line, and the level stays.
void InGameMenu::LoadNextLevel() {
    const std::string next = NextLevelName(GetEngine().Scenes().ActiveSceneName());
    // An empty name means the active scene's name does not end in a digit, and the button then
    // does nothing.
    if (!next.empty()) GetEngine().Scenes().LoadScene(next);
}

bool InGameMenu::OnButtonCall(std::string_view operation) {
    using Operation = void (InGameMenu::*)();
    struct Named {
        std::string_view name;
        Operation call;
    };
    // A scene-bound button can call only what has a row here, and the name must match exactly,
    // including case. LoadNextLevel has none, so it is reached through the NextLevel button alone.
    static constexpr Named kOperations[] = {
        {"PlayPause", &InGameMenu::PlayPause},
        {"ReplayThisLevel", &InGameMenu::ReplayThisLevel},
        {"LoadHome", &InGameMenu::LoadHome},
        {"LoadHomeWithStage", &InGameMenu::LoadHomeWithStage},
        {"LoadHomeWithoutAds", &InGameMenu::LoadHomeWithoutAds},
        {"LoadNewStage", &InGameMenu::LoadNewStage},
    };
    for (const Named& named : kOperations)
        if (named.name == operation) {
            (this->*named.call)();
            return true;
        }
    return false;
}

}  // namespace game
