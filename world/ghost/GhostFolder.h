#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "world/ghost/GhostPath.h"

namespace game {

/// Where each level's ghost is kept: one file a level, "<scene>.ghost", in a folder the
/// composition root names (beside the settings store). The engine provides it to the levels.
class GhostFolder {
public:
    explicit GhostFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The file of `level`'s ghost; empty for a name that is no plain file name.
    std::filesystem::path FileOf(std::string_view level) const;

    /// `level`'s ghost; nothing when it has none. A file that is corrupt, truncated, too large
    /// or of another level is left out with one warning naming it (and stays on disk until a
    /// finished run replaces it).
    std::optional<GhostPath> Load(std::string_view level) const;

    /// Keeps `path` as its level's ghost. Written beside the old one and then renamed over it,
    /// so a write that fails leaves the old ghost whole; false, with a warning, when it fails.
    bool Save(const GhostPath& path) const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace game
