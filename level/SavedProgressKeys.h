#pragma once

// Every key the game keeps in the settings store, with its type and what an absent key reads as.
// Level gem keys are not listed here: each level names its own in GameManager.LevelNameGemSave
// (an int, absent = 0), and the menu's MenuGemLoader.LevelNameMaxGems holds the same string.
// The first-run hints' keys are beside this file, in HintKeys.h.
namespace game::SavedProgressKeys {

/// string, absent "": the cut scene the "CutScene" scene shows next.
inline constexpr const char* kStageScene = "StageScene";
/// int, absent 0: the stage (0 to 4, in story order) of the level left last.
inline constexpr const char* kLastStage = "LastStage";
/// float, absent 0: the best Endless mode score.
inline constexpr const char* kMaxScore = "maxscore";

}  // namespace game::SavedProgressKeys
