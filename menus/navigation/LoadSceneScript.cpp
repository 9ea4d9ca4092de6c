#include "menus/navigation/LoadSceneScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace game {
namespace {

// The scene every target of 1 or more leads to: the stage select on the first stage.
constexpr const char* kStageSelectScene = "UnderWaterKingdom";

engine::SceneManager* Scenes() {
    if (!engine::Engine::HasCurrent()) {
        engine::LogWarning("LoadSceneScript: no engine is running; nothing loaded");
        return nullptr;
    }
    return &engine::Engine::Current().Scenes();
}

}  // namespace

void LoadSceneScript::LoadScene(int target, bool shouldPlayLoadingScreen) {
    engine::SceneManager* scenes = Scenes();
    if (!scenes) return;
    if (!shouldPlayLoadingScreen) {
        scenes->LoadScene(target);
        return;
    }
    scenes->SetBackgroundLoadingPriority(engine::LoadingPriority::High);
    sceneToLoad = target;
    scenes->LoadScene(loadingSceneIndex);
}

void LoadSceneScript::restartScene() {
    engine::SceneManager* scenes = Scenes();
    if (!scenes) return;
    scenes->SetBackgroundLoadingPriority(engine::LoadingPriority::High);
    scenes->LoadScene(scenes->ActiveSceneBuildIndex());
}

void LoadSceneScript::OnStart() {
    if (fadeOverlay) fadeOverlay->GetEntity().SetActive(true);
    currentScene = GetEngine().Scenes().ActiveSceneName();
    StartRoutine(LoadAsync(sceneToLoad));
}

// The percentage is for the player's patience, not a measure: it climbs to about a half
// before the real load starts, and jumps to 100 once the target is ready.
engine::Routine LoadSceneScript::LoadAsync(int levelNum) {
    ShowLoadingVisuals();
    FadeIn();
    float progress = 0.0f;
    co_await engine::WaitSeconds{waitBeforeLoad};
    while (progress < 0.5f) {
        progress += engine::Random::Range(0.05f, 0.15f);
        ShowPercentage(progress);
        co_await engine::WaitSeconds{0.1f};
    }
    co_await engine::WaitSeconds{0.2f};
    StartOperation(levelNum);
    while (!DoneLoading()) co_await engine::WaitFrame{};
    ShowCompletionVisuals();
    co_await engine::WaitSeconds{waitOnLoadEnd};
    FadeOut();
    co_await engine::WaitSeconds{fadeDuration};
    if (loadSceneMode == engine::LoadMode::Additive)
        GetEngine().Scenes().UnloadSceneAsync(currentScene);
    else
        operation->SetAllowActivation(true);
}

void LoadSceneScript::StartOperation(int levelNum) {
    auto& scenes = GetEngine().Scenes();
    // No target was recorded (the loading scene opened on its own): there is nothing to load,
    // and LoadMenuLastScene takes the player back to the first scene.
    if (levelNum < 0) {
        engine::LogInfo("LoadSceneScript: no scene to load was asked for");
        return;
    }
    scenes.SetBackgroundLoadingPriority(loadThreadPriority);
    operation = levelNum >= 1 ? scenes.LoadSceneAsync(kStageSelectScene, loadSceneMode)
                              : scenes.LoadSceneAsync(levelNum, loadSceneMode);
    if (operation && loadSceneMode == engine::LoadMode::Single) operation->SetAllowActivation(false);
}

// A load that failed is not "done": the screen stays, rather than hand over to nothing.
bool LoadSceneScript::DoneLoading() const {
    if (!operation || operation->Failed()) return false;
    if (loadSceneMode == engine::LoadMode::Additive) return operation->IsDone();
    return operation->Progress() >= 0.9f;
}

void LoadSceneScript::FadeIn() {
    if (fadeOverlay) fadeOverlay->CrossFadeAlpha(0.0f, fadeDuration, true);
}

void LoadSceneScript::FadeOut() {
    if (fadeOverlay) fadeOverlay->CrossFadeAlpha(1.0f, fadeDuration, true);
}

void LoadSceneScript::ShowLoadingVisuals() {
    if (loadingIcon) loadingIcon->GetEntity().SetActive(true);
    if (loadingDoneIcon) loadingDoneIcon->GetEntity().SetActive(false);
    if (progressBar) progressBar->FillAmount = 0.0f;
    if (loadingText) loadingText->SetText("LOADING...");
    if (loadingNumber) loadingNumber->SetText("0");
}

void LoadSceneScript::ShowCompletionVisuals() {
    if (loadingIcon) loadingIcon->GetEntity().SetActive(false);
    if (loadingDoneIcon) loadingDoneIcon->GetEntity().SetActive(true);
    if (progressBar) progressBar->FillAmount = 1.0f;
    if (loadingNumber) loadingNumber->SetText("100");
    if (loadingText) loadingText->SetText("DONE");
}

// Whole percent, at least two digits: 7 shows as "07". The bar shows the same figure: a bar
// left empty under a climbing number reads as a load that is stuck.
void LoadSceneScript::ShowPercentage(float progress) {
    if (progressBar) progressBar->FillAmount = std::clamp(progress, 0.0f, 1.0f);
    if (!loadingNumber) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld", std::lround(progress * 100.0f));
    loadingNumber->SetText(text);
}

}  // namespace game
