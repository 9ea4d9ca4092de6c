#pragma once

#include <string_view>
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationController.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"

namespace game {

/// One cut scene panel: its Next button moves the panel's animation on by a page (trigger
/// "next"), and once the last page has been shown and has gone again, the cut scene is over:
/// the panel opens the scene set for it by build index, or hands over to another panel.
class StageScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StageScript";

    /// The button that moves the cut scene on by one page.
    engine::Ref<engine::Button> NextScene;
    /// The pages, in order; only the last one is watched.
    engine::Ref<engine::Entity> one;
    engine::Ref<engine::Entity> two;
    engine::Ref<engine::Entity> three;
    /// The build index opened when the cut scene ends.
    int SceneIndexToLoad = 0;
    /// Show the panel StageToLoad when the cut scene ends, instead of opening a scene.
    bool LoadOtherStage = false;
    engine::Ref<engine::Entity> StageToLoad;
    /// Also ask for the first scene (build index 0) when the cut scene ends.
    bool CutScene = false;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("NextScene", &StageScript::NextScene), Field("one", &StageScript::one),
                              Field("two", &StageScript::two), Field("three", &StageScript::three),
                              Field("SceneIndexToLoad", &StageScript::SceneIndexToLoad),
                              Field("LoadOtherStage", &StageScript::LoadOtherStage),
                              Field("StageToLoad", &StageScript::StageToLoad),
                              Field("CutScene", &StageScript::CutScene));
    }

    /// The last page has been seen.
    bool SawLastPage() const { return was3; }
    /// The cut scene has ended and the panel has done what it does at the end.
    bool HasFinished() const { return finished_; }

    /// Turns the page as a tap on the Next button does (nothing while it is not shown).
    void TurnPage();
    /// Ends the cut scene at once, as its last page would: opens the scene set for it, or shows
    /// the panel it hands over to and skips that one too. Nothing once it has ended.
    void SkipToEnd();

    /// Wires the Next button and finds the panel's animation controller.
    void OnEnable() override;
    /// Watches the last page and ends the cut scene in the first frame after it has gone.
    void OnFrame() override;

private:
    void LoadNextScene();
    void EndCutScene();

    bool was3 = false;
    engine::AnimationController* _anim = nullptr;
    // The ending runs once, even when the scene it asks for cannot be opened.
    bool finished_ = false;
    // The button already wired, so that enabling the panel again adds no second listener.
    engine::Ref<engine::Button> wiredButton_;
};

}  // namespace game
