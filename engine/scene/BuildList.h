#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/SceneSource.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

/// Where the build list lives, relative to the content folder.
inline constexpr std::string_view kBuildListFile = "scenes/build_list.json";

/// Reads the build list, {"format": 1, "scenes": [{"index": 0, "name": "...", "file": "scenes/....json"}]},
/// for SceneManager::SetBuildList. Indices (0 or more) and names must be unique and every file
/// must exist under `contentRoot`. Throws SceneLoadError naming the file, the entry and the field.
std::vector<BuildEntry> LoadBuildList(const std::filesystem::path& contentRoot, std::string_view file = kBuildListFile);

}  // namespace engine
