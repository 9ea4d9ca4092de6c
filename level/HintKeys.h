#pragma once

// The first-run hints' keys in the settings store, beside the game's own (SavedProgressKeys.h):
// each remembers that the player has done what its hint shows, so the hint never comes back.
namespace game::HintKeys {

/// int, absent 0: 1 once the player has dived in a water level while "Hold to dive" showed.
inline constexpr const char* kDiveDone = "HintDiveDone";

}  // namespace game::HintKeys
