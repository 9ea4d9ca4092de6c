/*
 * Declares the menu component as a set of scene references, two start-up flags and the handlers
 * behind its buttons. Settings pairs the public members with their names, and OnStart then
 * connects the buttons to the private handlers. The focused stage is the one piece of state kept
 * here; the panel and highlight states live in the animation controllers. Level buttons don't
 * depend on the focus, since each loader carries its own stage and level.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationController.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "menus/navigation/StageSelectBackgroundChanger.h"

namespace game {

/// The hub of the game: the home screen (logo, story, endless, credits), the credits screen,
/// and the story panel with its list of five stage cards, their backgrounds and the 25 level
/// buttons. Stage indices are 0 to 4 in story order.
class MainMenuScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MainMenuScript";

    // When set, the scene starts on the credits, as if the Credits button had been pressed.
    bool PlayCreditsOnStart = false;
    /// Opens and closes the story panel through its bool "story".
    engine::Ref<engine::AnimationController> StoryAnimator;
    // Hidden while the credits are shown, together with PlayEndless, Credits and Logo.
    engine::Ref<engine::Button> PlayStory;
    engine::Ref<engine::Button> PlayEndless;
    engine::Ref<engine::Button> Credits;
    // The way back from the credits: PlayCreditsMode shows it and PlayHome hides it again.
    engine::Ref<engine::Button> Home;
    engine::Ref<engine::Button> StoryHome;
    // Moves the focus one stage back; from stage 0 it goes to stage 4.
    engine::Ref<engine::Button> LeftButton;
    // Moves the focus one stage on; from stage 4 it goes to stage 0.
    engine::Ref<engine::Button> RightButton;
    engine::Ref<engine::Entity> CreditsText;
    /// The stage cards in story order; each card's controller has a bool "active".
    std::vector<engine::Ref<engine::AnimationController>> Stages;

private:
    // Stays within 0 to 4: it starts at 0, and ListControl, the one method that writes it, limits
    // the result before storing it.
    int _currentStage = 0;

public:
    // The level buttons are reached through the tables in MainMenuButtons as well as by name in
    // Settings. A button that is added or renamed must be changed in kLevels, kNames and Settings
    // together.
    engine::Ref<engine::Button> UnderWaterKingdomLevel1;
    engine::Ref<engine::Button> UnderWaterKingdomLevel2;
    engine::Ref<engine::Button> UnderWaterKingdomLevel3;
    engine::Ref<engine::Button> UnderWaterKingdomLevel4;
    engine::Ref<engine::Button> UnderWaterKingdomLevel5;
    engine::Ref<engine::Button> SunnyForestLevel1;
    engine::Ref<engine::Button> SunnyForestLevel2;
    engine::Ref<engine::Button> SunnyForestLevel3;
    engine::Ref<engine::Button> SunnyForestLevel4;
    engine::Ref<engine::Button> SunnyForestLevel5;
    engine::Ref<engine::Button> DrLockesCircusLevel1;
    engine::Ref<engine::Button> DrLockesCircusLevel2;
    engine::Ref<engine::Button> DrLockesCircusLevel3;
    engine::Ref<engine::Button> DrLockesCircusLevel4;
    engine::Ref<engine::Button> DrLockesCircusLevel5;
    engine::Ref<engine::Button> DarkForestLevel1;
    engine::Ref<engine::Button> DarkForestLevel2;
    engine::Ref<engine::Button> DarkForestLevel3;
    engine::Ref<engine::Button> DarkForestLevel4;
    engine::Ref<engine::Button> DarkForestLevel5;
    engine::Ref<engine::Button> BeachCliffsLevel1;
    engine::Ref<engine::Button> BeachCliffsLevel2;
    engine::Ref<engine::Button> BeachCliffsLevel3;
    engine::Ref<engine::Button> BeachCliffsLevel4;
    engine::Ref<engine::Button> BeachCliffsLevel5;
    // When set, OnStart moves the focus to the stage number saved under kLastStage, for a return
    // from a level.
    bool BackToLastStage = false;
    // May be left unset; the arrows then change the stage card and leave the background alone.
    engine::Ref<StageSelectBackgroundChanger> _StageSelectScript;
    engine::Ref<engine::Entity> Logo;

    // The names are plain strings, so the compiler doesn't notice when one no longer matches its
    // member. _currentStage is left out and begins at 0 in each new component.
    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("PlayCreditsOnStart", &MainMenuScript::PlayCreditsOnStart),
            Field("StoryAnimator", &MainMenuScript::StoryAnimator), Field("PlayStory", &MainMenuScript::PlayStory),
            Field("PlayEndless", &MainMenuScript::PlayEndless), Field("Credits", &MainMenuScript::Credits),
            Field("Home", &MainMenuScript::Home), Field("StoryHome", &MainMenuScript::StoryHome),
            Field("LeftButton", &MainMenuScript::LeftButton), Field("RightButton", &MainMenuScript::RightButton),
            Field("CreditsText", &MainMenuScript::CreditsText), Field("Stages", &MainMenuScript::Stages),
            Field("UnderWaterKingdomLevel1", &MainMenuScript::UnderWaterKingdomLevel1),
            Field("UnderWaterKingdomLevel2", &MainMenuScript::UnderWaterKingdomLevel2),
            Field("UnderWaterKingdomLevel3", &MainMenuScript::UnderWaterKingdomLevel3),
            Field("UnderWaterKingdomLevel4", &MainMenuScript::UnderWaterKingdomLevel4),
            Field("UnderWaterKingdomLevel5", &MainMenuScript::UnderWaterKingdomLevel5),
            Field("SunnyForestLevel1", &MainMenuScript::SunnyForestLevel1),
            Field("SunnyForestLevel2", &MainMenuScript::SunnyForestLevel2),
            Field("SunnyForestLevel3", &MainMenuScript::SunnyForestLevel3),
            Field("SunnyForestLevel4", &MainMenuScript::SunnyForestLevel4),
            Field("SunnyForestLevel5", &MainMenuScript::SunnyForestLevel5),
            Field("DrLockesCircusLevel1", &MainMenuScript::DrLockesCircusLevel1),
            Field("DrLockesCircusLevel2", &MainMenuScript::DrLockesCircusLevel2),
            Field("DrLockesCircusLevel3", &MainMenuScript::DrLockesCircusLevel3),
            Field("DrLockesCircusLevel4", &MainMenuScript::DrLockesCircusLevel4),
            Field("DrLockesCircusLevel5", &MainMenuScript::DrLockesCircusLevel5),
            Field("DarkForestLevel1", &MainMenuScript::DarkForestLevel1),
            Field("DarkForestLevel2", &MainMenuScript::DarkForestLevel2),
            Field("DarkForestLevel3", &MainMenuScript::DarkForestLevel3),
            Field("DarkForestLevel4", &MainMenuScript::DarkForestLevel4),
            Field("DarkForestLevel5", &MainMenuScript::DarkForestLevel5),
            Field("BeachCliffsLevel1", &MainMenuScript::BeachCliffsLevel1),
            Field("BeachCliffsLevel2", &MainMenuScript::BeachCliffsLevel2),
            Field("BeachCliffsLevel3", &MainMenuScript::BeachCliffsLevel3),
            Field("BeachCliffsLevel4", &MainMenuScript::BeachCliffsLevel4),
            Field("BeachCliffsLevel5", &MainMenuScript::BeachCliffsLevel5),
            Field("BackToLastStage", &MainMenuScript::BackToLastStage),
            Field("_StageSelectScript", &MainMenuScript::_StageSelectScript), Field("Logo", &MainMenuScript::Logo));
    }

    // Needs the references to be filled in beforehand, because the buttons are connected here and
    // nowhere else.
    void OnStart() override;

    /// Opens the story panel when it is closed and closes it when it is open.
    void PlayStoryMode();
    /// The stage card in focus, 0 to 4.
    int GetMeCurrent() const { return _currentStage; }

private:
    // Opens its scene by name, so it doesn't depend on the order of the build list.
    void PlayEndlessMode();
    void PlayCreditsMode();
    void PlayHome();
    void LeftButtonMethod();
    void RightButtonMethod();
    // Meant for start-up alone. The saved number is added to the current focus, so with the focus
    // at 2 a saved 1 would lead to stage 3.
    void LastStagePlayed();
    // Takes a step, not a stage index, and moves the highlight along with the focus.
    void ListControl(int x);
    void SwitchBackground();
    // Level 1 of a stage opens its cut scene first; levels 2 to 5 open by build index.
    void LoadLevel(int stage, int level);

    // A button handler takes no arguments, so each loader fixes its own pair. The stage counts
    // from 0 and the level from 1; swapping the two still compiles but opens another level.
    void UnderWaterKingdomLevel1Load() { LoadLevel(0, 1); }
    void UnderWaterKingdomLevel2Load() { LoadLevel(0, 2); }
    void UnderWaterKingdomLevel3Load() { LoadLevel(0, 3); }
    void UnderWaterKingdomLevel4Load() { LoadLevel(0, 4); }
    void UnderWaterKingdomLevel5Load() { LoadLevel(0, 5); }
    // Stage 1. Its first level goes through the cut scene "Stage1Outro", so the outro of one stage
    // serves as the opening of the next.
    void SunnyForestLevel1Load() { LoadLevel(1, 1); }
    void SunnyForestLevel2Load() { LoadLevel(1, 2); }
    void SunnyForestLevel3Load() { LoadLevel(1, 3); }
    void SunnyForestLevel4Load() { LoadLevel(1, 4); }
    void SunnyForestLevel5Load() { LoadLevel(1, 5); }
    // Stage 2. Level 3, for example, opens build index 2 * 5 + 3 = 13.
    void DrLockesCircusLevel1Load() { LoadLevel(2, 1); }
    void DrLockesCircusLevel2Load() { LoadLevel(2, 2); }
    void DrLockesCircusLevel3Load() { LoadLevel(2, 3); }
    void DrLockesCircusLevel4Load() { LoadLevel(2, 4); }
    void DrLockesCircusLevel5Load() { LoadLevel(2, 5); }
    // Stage 3. Levels 2 to 5 open build indices 17 to 20.
    void DarkForestLevel1Load() { LoadLevel(3, 1); }
    void DarkForestLevel2Load() { LoadLevel(3, 2); }
    void DarkForestLevel3Load() { LoadLevel(3, 3); }
    void DarkForestLevel4Load() { LoadLevel(3, 4); }
    void DarkForestLevel5Load() { LoadLevel(3, 5); }
    // Stage 4, the last one. Levels 2 to 5 open build indices 22 to 25, the highest that LoadLevel
    // can reach from these loaders.
    void BeachCliffsLevel1Load() { LoadLevel(4, 1); }
    void BeachCliffsLevel2Load() { LoadLevel(4, 2); }
    void BeachCliffsLevel3Load() { LoadLevel(4, 3); }
    void BeachCliffsLevel4Load() { LoadLevel(4, 4); }
    void BeachCliffsLevel5Load() { LoadLevel(4, 5); }

    // Lets the button table take the addresses of the private loaders. The struct has to keep this
    // name and stay directly in namespace game for the friendship to apply.
    friend struct MainMenuButtons;
};

}  // namespace game
