#pragma once

#include <string>

namespace game {

/// What the composition root tells the screens about this build of the game and the machine it
/// runs on; it provides one to the engine (Engine::Find<GameBuild>), a bare test engine has none.
struct GameBuild {
    /// The game's version, "1.0.0".
    std::string version;
    /// Whether the game runs in a desktop window it can make fill the screen (not a phone, not
    /// a browser, not headless).
    bool desktopWindow = false;
};

}  // namespace game
