#pragma once

#include <string_view>

// Every scene the game's code opens by name, spelt as content/scenes/build_list.json names
// them. Scenes opened by build index (the first scene, a level button's level, a cut scene
// panel's next scene) take their index from the scene files instead.
namespace game::SceneNames {

/// The home screen, at build index 0.
inline constexpr std::string_view kMenu = "Menu";
/// The home screen that opens on the stage select at the stage last played.
inline constexpr std::string_view kMenuWithStage = "MenuWithStage";
/// The home screen without its advertisement panel.
inline constexpr std::string_view kMenuWithoutAds = "MenuWithoutAds";
/// The cut scenes between stages; "StageScene" in the store says which one it shows.
inline constexpr std::string_view kCutScene = "CutScene";
/// Endless mode.
inline constexpr std::string_view kEndless = "Endless";

}  // namespace game::SceneNames
