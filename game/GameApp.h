#pragma once

#include "game/CommandLine.h"

namespace game {

/// Sets up the engine and its services, opens the first scene and runs frames until the window
/// closes or the frame count runs out. Returns the process exit code.
int RunGame(const CommandLine& commandLine);

}  // namespace game
