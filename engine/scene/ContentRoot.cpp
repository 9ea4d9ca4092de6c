/*
 * Joins the root folder's last name and the relative path, with forward slashes on every platform,
 * purely as text.
 */
#include "engine/scene/ContentRoot.h"

namespace engine {

std::string ContentDisplayPath(const std::filesystem::path& root, std::string_view relative) {
    std::filesystem::path folder = root.lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();  // "content/" names "content"
    return (folder.filename() / std::filesystem::path(relative)).generic_string();
}

}  // namespace engine
