/*
 * Moves a panel along from two sides: a click on the Next button sets an animation trigger, while
 * a check made each frame watches for the last page to disappear. That check and a skip both end
 * in EndCutScene, guarded by finished_, which opens a scene or activates another panel.
 */
#include "menus/cutscenes/StageScript.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

void StageScript::OnEnable() {
    if (NextScene && wiredButton_.Get() != NextScene.Get()) {
        engine::Ref<StageScript> self(this);
        // The listener checks the Ref and IsLive at click time, so a panel that is not live
        // ignores the button.
        NextScene->AddListener([self] {
            if (self && self->IsLive()) self->LoadNextScene();
        });
        wiredButton_ = NextScene;
    }
    _anim = GetEntity().GetComponent<engine::AnimationController>();
}

void StageScript::LoadNextScene() {
    if (!_anim) {
        engine::LogWarning(GetEntity().Path() + ": StageScript has no animation controller to move on");
        return;
    }
    _anim->SetTrigger("next");
}

void StageScript::TurnPage() {
    if (!finished_ && NextScene) NextScene->Click();
}

void StageScript::SkipToEnd() {
    if (finished_) return;
    // Already set when the next panel is skipped, so panels that hand over to each other in a
    // circle do not recurse forever.
    finished_ = true;
    EndCutScene();
    if (!LoadOtherStage || !StageToLoad) return;
    if (StageScript* next = StageToLoad->GetComponent<StageScript>(); next && next != this) next->SkipToEnd();
}

void StageScript::OnFrame() {
    const bool lastPageShown = three && three->ActiveSelf();
    if (lastPageShown) was3 = true;
    // The last page is also hidden before its turn comes; was3 tells that state from the one after
    // it.
    if (!was3 || lastPageShown || finished_) return;
    finished_ = true;
    EndCutScene();
}

void StageScript::EndCutScene() {
    auto& scenes = GetEngine().Scenes();
    if (CutScene) scenes.LoadScene(0);
    if (LoadOtherStage) {
        if (StageToLoad) StageToLoad->SetActive(true);
        GetEntity().SetActive(false);
        return;
    }
    // A stage whose first level is not built yet must not leave the player on an empty
    // screen: go back to the first scene instead.
    if (!scenes.LoadScene(SceneIndexToLoad)) {
        engine::LogWarning(GetEntity().Path() + ": no scene at build index " + std::to_string(SceneIndexToLoad) +
                           "; going back to the first scene");
        scenes.LoadScene(0);
    }
}

}  // namespace game
