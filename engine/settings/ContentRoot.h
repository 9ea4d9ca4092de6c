#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Whether `path` names a file inside the content folder: relative, written with '/', and
/// made of names only (no empty, "." or ".." part), so that no data file can reach outside it.
bool IsContentPath(std::string_view path);

/// The reason `path` is no content path, for load messages; empty when it is one.
std::string ContentPathProblem(std::string_view path);

/// How load messages name a file under `root`: the root folder's own name, then the path
/// inside it, e.g. "content/scenes/level1.json".
std::string ContentDisplayPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
