#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// How load messages name a file under `root`: the root folder's own name, then the path
/// inside it, e.g. "content/scenes/level1.json".
std::string ContentDisplayPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
