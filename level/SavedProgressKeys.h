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
/// int, absent 0: 1 once the player has dived in the first water level, so its hint stays away.
inline constexpr const char* kHintDiveDone = "HintDiveDone";

// The player's options (level/PlayerOptions.h), under names of our own beside the game's keys;
// absent reads as PlayerOptions' defaults.
/// float 0..1: how loud the music plays.
inline constexpr const char* kOptionMusicVolume = "OptionMusicVolume";
/// float 0..1: how loud the sound effects play.
inline constexpr const char* kOptionEffectsVolume = "OptionEffectsVolume";
/// int 0/1: hits and blasts flash shorter and dimmer.
inline constexpr const char* kOptionReducedFlashes = "OptionReducedFlashes";
/// int 0/1: the desktop game fills the screen.
inline constexpr const char* kOptionFullScreen = "OptionFullScreen";
/// int 0/1: the ghost of the best run is shown.
inline constexpr const char* kOptionGhost = "OptionGhost";
/// int: the desktop window's size when last changed, in window coordinates.
inline constexpr const char* kOptionWindowWidth = "OptionWindowWidth";
inline constexpr const char* kOptionWindowHeight = "OptionWindowHeight";

}  // namespace game::SavedProgressKeys
