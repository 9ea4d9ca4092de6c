#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonCallReceiver.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

/// The menu of a level, on the level's menu canvas: pause and resume, replay, next level, next
/// stage, and the way back to a menu scene. It moves between scenes by name only; a level's
/// name ends in its number within its stage.
///
/// Its own buttons are wired at start-up; other buttons of the canvas (the finish and game-over
/// panels' replay and home, the pause panel's resume) reach the public operations through their
/// Calls, by the operation's name.
class InGameMenu : public engine::Component, public engine::ButtonCallReceiver {
public:
    static constexpr std::string_view kTypeName = "InGameMenu";

    engine::Ref<engine::Button> NextLevel;
    engine::Ref<engine::Button> ReplayLevel;
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> HomeButton;
    engine::Ref<engine::Button> BackToStageSelectButton;

private:
    bool _pause = false;
    float currentTimeScale = 1.0f;

public:
    /// Active exactly while paused.
    engine::Ref<engine::Entity> PauseCanvas;
    /// The cut scene that opens the next stage, handed to "CutScene" by the next-stage button.
    std::string nextStageFirstLevelString;
    engine::Ref<engine::Button> nextStageButton;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("NextLevel", &InGameMenu::NextLevel), Field("ReplayLevel", &InGameMenu::ReplayLevel),
            Field("PauseButton", &InGameMenu::PauseButton), Field("HomeButton", &InGameMenu::HomeButton),
            Field("BackToStageSelectButton", &InGameMenu::BackToStageSelectButton),
            Field("PauseCanvas", &InGameMenu::PauseCanvas),
            Field("nextStageFirstLevelString", &InGameMenu::nextStageFirstLevelString),
            Field("nextStageButton", &InGameMenu::nextStageButton));
    }

    /// The canvas scaling every level's menu is laid out for.
    static constexpr engine::Vec2 kReferenceResolution{720.0f, 1200.0f};
    static constexpr float kMatchWidthOrHeight = 0.3f;

    void OnStart() override;

    /// Pauses (saving the time scale) or resumes (restoring it).
    void PlayPause();
    /// Time scale 1, then the active scene again.
    void ReplayThisLevel();
    void LoadHome();
    void LoadHomeWithStage();
    void LoadHomeWithoutAds();
    /// Hands nextStageFirstLevelString to "CutScene" and opens it.
    void LoadNewStage();

    bool IsPaused() const { return _pause; }

    /// The public operations by name, for buttons the scene binds.
    bool OnButtonCall(std::string_view operation) override;

    /// The name of the level after `sceneName`: its last character read as a digit d, replaced
    /// by d + 1 ("Level4" → "Level5", "Level9" → "Level10"). Empty when it does not end in a digit.
    static std::string NextLevelName(std::string_view sceneName);

private:
    void LoadNextLevel();
    void SetUpCanvas();

    engine::CanvasScaler* _canvas = nullptr;
};

}  // namespace game
