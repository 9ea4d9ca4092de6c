/*
 * Runs the main menu: connects the buttons at start-up, swaps between home and credits, moves the
 * stage focus and opens levels. One table drives the wiring of the 25 level buttons, whose loaders
 * in the header end in LoadLevel. The arrows and the return to the last stage go through
 * ListControl, which moves _currentStage and the card highlights, and then through
 * SwitchBackground. References to entities, cards and the background script are checked before
 * use, so a scene may leave some unset.
 */
#include "menus/navigation/MainMenuScript.h"

#include <array>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"
#include "level/SceneNames.h"

namespace game {

// The 25 level buttons with their loaders, stage by stage and level by level.
struct MainMenuButtons {
    using Field = engine::Ref<engine::Button> MainMenuScript::*;
    using Loader = void (MainMenuScript::*)();
    // Member pointers keep the table free of any instance; OnStart applies them to its own object
    // with this->*.
    struct Entry {
        Field button;
        Loader load;
    };
    // The array size is fixed at 25, so an extra entry fails to compile, but a removed one leaves
    // null member pointers at the end. Change the size together with the rows.
    static constexpr std::array<Entry, 25> kLevels{{
        {&MainMenuScript::UnderWaterKingdomLevel1, &MainMenuScript::UnderWaterKingdomLevel1Load},
        {&MainMenuScript::UnderWaterKingdomLevel2, &MainMenuScript::UnderWaterKingdomLevel2Load},
        {&MainMenuScript::UnderWaterKingdomLevel3, &MainMenuScript::UnderWaterKingdomLevel3Load},
        {&MainMenuScript::UnderWaterKingdomLevel4, &MainMenuScript::UnderWaterKingdomLevel4Load},
        {&MainMenuScript::UnderWaterKingdomLevel5, &MainMenuScript::UnderWaterKingdomLevel5Load},
        {&MainMenuScript::SunnyForestLevel1, &MainMenuScript::SunnyForestLevel1Load},
        {&MainMenuScript::SunnyForestLevel2, &MainMenuScript::SunnyForestLevel2Load},
        {&MainMenuScript::SunnyForestLevel3, &MainMenuScript::SunnyForestLevel3Load},
        {&MainMenuScript::SunnyForestLevel4, &MainMenuScript::SunnyForestLevel4Load},
        {&MainMenuScript::SunnyForestLevel5, &MainMenuScript::SunnyForestLevel5Load},
        {&MainMenuScript::DrLockesCircusLevel1, &MainMenuScript::DrLockesCircusLevel1Load},
        {&MainMenuScript::DrLockesCircusLevel2, &MainMenuScript::DrLockesCircusLevel2Load},
        {&MainMenuScript::DrLockesCircusLevel3, &MainMenuScript::DrLockesCircusLevel3Load},
        {&MainMenuScript::DrLockesCircusLevel4, &MainMenuScript::DrLockesCircusLevel4Load},
        {&MainMenuScript::DrLockesCircusLevel5, &MainMenuScript::DrLockesCircusLevel5Load},
        {&MainMenuScript::DarkForestLevel1, &MainMenuScript::DarkForestLevel1Load},
        {&MainMenuScript::DarkForestLevel2, &MainMenuScript::DarkForestLevel2Load},
        {&MainMenuScript::DarkForestLevel3, &MainMenuScript::DarkForestLevel3Load},
        {&MainMenuScript::DarkForestLevel4, &MainMenuScript::DarkForestLevel4Load},
        {&MainMenuScript::DarkForestLevel5, &MainMenuScript::DarkForestLevel5Load},
        {&MainMenuScript::BeachCliffsLevel1, &MainMenuScript::BeachCliffsLevel1Load},
        {&MainMenuScript::BeachCliffsLevel2, &MainMenuScript::BeachCliffsLevel2Load},
        {&MainMenuScript::BeachCliffsLevel3, &MainMenuScript::BeachCliffsLevel3Load},
        {&MainMenuScript::BeachCliffsLevel4, &MainMenuScript::BeachCliffsLevel4Load},
        {&MainMenuScript::BeachCliffsLevel5, &MainMenuScript::BeachCliffsLevel5Load},
    }};
    // Paired with kLevels by index alone, so both lists must keep the same order. Entry 5, for
    // instance, is SunnyForestLevel1 in each.
    static constexpr std::array<const char*, 25> kNames{{
        "UnderWaterKingdomLevel1", "UnderWaterKingdomLevel2", "UnderWaterKingdomLevel3", "UnderWaterKingdomLevel4",
        "UnderWaterKingdomLevel5", "SunnyForestLevel1",       "SunnyForestLevel2",       "SunnyForestLevel3",
        "SunnyForestLevel4",       "SunnyForestLevel5",       "DrLockesCircusLevel1",    "DrLockesCircusLevel2",
        "DrLockesCircusLevel3",    "DrLockesCircusLevel4",    "DrLockesCircusLevel5",    "DarkForestLevel1",
        "DarkForestLevel2",        "DarkForestLevel3",        "DarkForestLevel4",        "DarkForestLevel5",
        "BeachCliffsLevel1",       "BeachCliffsLevel2",       "BeachCliffsLevel3",       "BeachCliffsLevel4",
        "BeachCliffsLevel5",
    }};
};

namespace {

// The cut scene that opens each stage, stored under "StageScene" by the stage's level 1 button.
constexpr std::array<const char*, 5> kOpeningCutScenes{"Stage1Intro", "Stage1Outro", "Stage2Outro", "Stage3Outro",
                                                       "Stage4Outro"};

// An unset reference is skipped, which lets the mode switches run in scenes without that entity.
void SetActive(const engine::Ref<engine::Entity>& entity, bool active) {
    if (entity) entity->SetActive(active);
}

// Switches the entity that carries the button, so the whole object appears or disappears.
void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->GetEntity().SetActive(active);
}

// The flip is relative to the card's present state: two flips in a row leave the highlight as it
// was.
void FlipActive(engine::AnimationController& card) { card.SetBool("active", !card.GetBool("active")); }

}  // namespace

// Reads both start-up flags once, so changing them later has no effect. They are independent: with
// both set, the credits are shown and the stage focus is moved as well.
void MainMenuScript::OnStart() {
    if (PlayCreditsOnStart) PlayCreditsMode();
    if (BackToLastStage) LastStagePlayed();
    // The time scale is set outright, so the menu runs at normal speed whatever scale was in force
    // before.
    engine::Time::SetScale(1.0f);
    // Every button is required; a scene that leaves one out is told so, and the rest still work.
    for (std::size_t i = 0; i < MainMenuButtons::kLevels.size(); ++i)
        engine::ListenToButton(this->*MainMenuButtons::kLevels[i].button, *this, MainMenuButtons::kNames[i],
                               MainMenuButtons::kLevels[i].load);
    engine::ListenToButton(PlayStory, *this, "PlayStory", &MainMenuScript::PlayStoryMode);
    engine::ListenToButton(PlayEndless, *this, "PlayEndless", &MainMenuScript::PlayEndlessMode);
    engine::ListenToButton(Credits, *this, "Credits", &MainMenuScript::PlayCreditsMode);
    engine::ListenToButton(Home, *this, "Home", &MainMenuScript::PlayHome);
    // Shares its handler with PlayStory. As the handler toggles, one button can open the panel and
    // the other close it.
    engine::ListenToButton(StoryHome, *this, "StoryHome", &MainMenuScript::PlayStoryMode);
    engine::ListenToButton(LeftButton, *this, "LeftButton", &MainMenuScript::LeftButtonMethod);
    engine::ListenToButton(RightButton, *this, "RightButton", &MainMenuScript::RightButtonMethod);
}

// The new state comes from the animator's own bool, so no second copy here can drift from it.
void MainMenuScript::PlayStoryMode() {
    if (StoryAnimator) StoryAnimator->SetBool("story", !StoryAnimator->GetBool("story"));
}

void MainMenuScript::PlayEndlessMode() { GetEngine().Scenes().LoadScene(SceneNames::kEndless); }

// Sets the same six items as PlayHome, each to the opposite state. The states are absolute, so a
// repeated call changes nothing more; an item added to one method belongs in the other too.
void MainMenuScript::PlayCreditsMode() {
    SetButtonActive(PlayStory, false);
    SetButtonActive(PlayEndless, false);
    SetActive(CreditsText, true);
    SetButtonActive(Home, true);
    SetButtonActive(Credits, false);
    SetActive(Logo, false);
}

void MainMenuScript::PlayHome() {
    SetActive(Logo, true);
    SetButtonActive(PlayStory, true);
    SetButtonActive(PlayEndless, true);
    SetActive(CreditsText, false);
    SetButtonActive(Credits, true);
    SetButtonActive(Home, false);
}

// The focus moves first, so GetMeCurrent already gives the new stage when the background script is
// called. The other callers of SwitchBackground keep this order.
void MainMenuScript::LeftButtonMethod() {
    ListControl(-1);
    SwitchBackground();
}

void MainMenuScript::RightButtonMethod() {
    ListControl(1);
    SwitchBackground();
}

// Passes the stored stage as a step, which works because OnStart calls this while _currentStage is
// still 0: a stored 3 gives 0 + 3 = 3.
void MainMenuScript::LastStagePlayed() {
    ListControl(SavedProgress::ReadInt(SavedProgressKeys::kLastStage));
    SwitchBackground();
}

void MainMenuScript::SwitchBackground() {
    if (_StageSelectScript) _StageSelectScript->BackgroundSwitch();
}

// Any step past either end lands on the other end: this is not a modulo (7 from stage 0 gives
// 0, -3 gives 4). A card seen for the first time is switched on with its highlight as it is.
void MainMenuScript::ListControl(int x) {
    // Stages may hold fewer than five cards. An index past its end gives null, and the stage
    // number still moves on without a card to highlight.
    const auto card = [this](int index) -> engine::AnimationController* {
        if (index < 0 || index >= static_cast<int>(Stages.size())) return nullptr;
        return Stages[static_cast<std::size_t>(index)].Get();
    };
    // The old card is flipped before _currentStage changes. With a step of 0 the old and new card
    // are the same, and a visible one is flipped twice, keeping its highlight.
    if (auto* current = card(_currentStage)) FlipActive(*current);
    // The step can come from the store and be any int, so the sum is made in 64 bits, where it
    // can't overflow.
    std::int64_t n = static_cast<std::int64_t>(_currentStage) + x;
    if (n < 0)
        n = 4;
    else if (n > 4)
        n = 0;
    _currentStage = static_cast<int>(n);
    auto* next = card(_currentStage);
    if (!next) return;
    if (next->GetEntity().ActiveInHierarchy())
        FlipActive(*next);
    else
        next->GetEntity().SetActive(true);
}

// Takes a stage from 0 to 4, used unchecked as an array index for level 1, and a level from 1 to
// 5.
void MainMenuScript::LoadLevel(int stage, int level) {
    auto& scenes = GetEngine().Scenes();
    if (level == 1) {
        // Stored before the cut scene is requested, so the name is in place by the time that scene
        // starts. Stage 2, for example, stores "Stage2Outro".
        SavedProgress::WriteString(SavedProgressKeys::kStageScene, kOpeningCutScenes[static_cast<std::size_t>(stage)]);
        scenes.LoadScene(SceneNames::kCutScene);
        return;
    }
    // Levels fill the build list in runs of five: stage 0 level 2 is index 2, stage 1 level 2 is 7
    // and stage 4 level 5 is 25.
    scenes.LoadScene(stage * 5 + level);
}

}  // namespace game
