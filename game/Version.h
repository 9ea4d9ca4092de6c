#pragma once

#include <string_view>

namespace game {

/// The game's version, as CMake's project() sets it ("1.0.0").
std::string_view GameVersion();

}  // namespace game
