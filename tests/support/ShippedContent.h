#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/GamePaths.h"

namespace testing_support {

/// The game's own content folder, found the way the game finds it (the build links it beside
/// the test and benchmark programs). Throws when there is none.
inline const std::filesystem::path& ShippedContent() {
    static const std::filesystem::path root = [] {
        std::string error;
        const auto found = game::FindContentRoot(error);
        if (!found) throw std::runtime_error(error);
        return *found;
    }();
    return root;
}

}  // namespace testing_support
