#pragma once

#include <string_view>

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneLoadOperation.h"
#include "engine/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The loading screen. LoadScene(target, true) opens the loading scene, which shows
/// "LOADING..." with a rising percentage while the next scene reads in the background, then
/// "DONE", fades its overlay back in and hands over.
///
/// Whatever the target, a target of 1 or more brings up the scene "UnderWaterKingdom" (the
/// stage select on the first stage) and one of 0 or less that build index. The loading scene
/// sits above the levels in the build list, so that it does not take the place of a level.
class LoadSceneScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LoadSceneScript";

    engine::Ref<engine::Image> loadingIcon;
    engine::Ref<engine::Image> loadingDoneIcon;
    engine::Ref<engine::TextLabel> loadingText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Image> fadeOverlay;
    engine::Ref<engine::TextLabel> loadingNumber;
    float waitOnLoadEnd = 0.25f;
    float fadeDuration = 0.25f;
    float waitBeforeLoad = 0.25f;
    engine::LoadMode loadSceneMode = engine::LoadMode::Single;
    engine::LoadingPriority loadThreadPriority = engine::LoadingPriority::Low;

    /// The target recorded by the latest LoadScene that asked for the loading screen; lives for
    /// the whole run.
    static inline int sceneToLoad = -1;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("loadingIcon", &LoadSceneScript::loadingIcon),
                              Field("loadingDoneIcon", &LoadSceneScript::loadingDoneIcon),
                              Field("loadingText", &LoadSceneScript::loadingText),
                              Field("progressBar", &LoadSceneScript::progressBar),
                              Field("fadeOverlay", &LoadSceneScript::fadeOverlay),
                              Field("loadingNumber", &LoadSceneScript::loadingNumber),
                              Field("waitOnLoadEnd", &LoadSceneScript::waitOnLoadEnd),
                              Field("fadeDuration", &LoadSceneScript::fadeDuration),
                              Field("waitBeforeLoad", &LoadSceneScript::waitBeforeLoad),
                              Field("loadSceneMode", &LoadSceneScript::loadSceneMode),
                              Field("loadThreadPriority", &LoadSceneScript::loadThreadPriority));
    }

    /// With the loading screen: records the target and opens the loading scene. Without it:
    /// opens build index `sceneToLoad` directly and records nothing.
    static void LoadScene(int sceneToLoad, bool shouldPlayLoadingScreen);
    /// Opens the active scene again by its build index.
    static void restartScene();
    /// The build index of the loading scene.
    static int LoadingSceneIndex() { return loadingSceneIndex; }

    void OnStart() override;

    /// The target's background load, or null before it starts (or when none could start).
    const std::shared_ptr<engine::SceneLoadOperation>& Operation() const { return operation; }

private:
    engine::Routine LoadAsync(int levelNum);
    void StartOperation(int levelNum);
    bool DoneLoading() const;
    void FadeIn();
    void FadeOut();
    void ShowLoadingVisuals();
    void ShowCompletionVisuals();
    void ShowPercentage(float progress);

    std::shared_ptr<engine::SceneLoadOperation> operation;
    std::string currentScene;

    static inline int loadingSceneIndex = 31;
};

}  // namespace game
