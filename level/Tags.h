#pragma once

#include <string_view>

// Every tag the game's code looks for, spelt as the scene and template files spell them. A tag
// is given to an entity in its file ("tag"); code asks with CompareTag or FindWithTag.
namespace game::Tags {

/// The swimmer or the runner.
inline constexpr std::string_view kPlayer = "Player";
/// The level's GameManager entity.
inline constexpr std::string_view kGameManager = "GameManager";
/// Creatures and hazards that cost a heart.
inline constexpr std::string_view kEnemy = "Enemy";
/// Rock walls and spikes that kill at a touch.
inline constexpr std::string_view kCave = "Cave";
inline constexpr std::string_view kGem = "Gem";
inline constexpr std::string_view kTrinket = "Trinket";
/// The end of a level.
inline constexpr std::string_view kFinish = "Finish";
/// Zones where the surf sound starts and stops.
inline constexpr std::string_view kWaveOn = "WaweOn";
inline constexpr std::string_view kWaveOff = "WaweOff";
/// Land: what the runner can stand on, the box tops that hurt from below, the checker that
/// follows the runner, and the dog that a gate sends away.
inline constexpr std::string_view kPlatform = "Platform";
inline constexpr std::string_view kAboveBox = "AboveBox";
inline constexpr std::string_view kChecker = "Checker";
inline constexpr std::string_view kDogBoy = "DogBoy";

}  // namespace game::Tags
