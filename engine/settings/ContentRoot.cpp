#include "engine/settings/ContentRoot.h"

#include <algorithm>

namespace engine {

bool IsContentPath(std::string_view path) { return ContentPathProblem(path).empty(); }

std::string ContentPathProblem(std::string_view path) {
    const std::string quoted = "\"" + std::string(path) + "\"";
    if (path.empty()) return "an empty path";
    if (path.front() == '/' || path.find('\\') != std::string_view::npos)
        return quoted + " must be a path inside the content folder, written with '/'";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return quoted + " must stay inside the content folder (no empty, \".\" or \"..\" part)";
        start = slash + 1;
    }
    return {};
}

std::string ContentDisplayPath(const std::filesystem::path& root, std::string_view relative) {
    std::filesystem::path folder = root.lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();  // "content/" names "content"
    return (folder.filename() / std::filesystem::path(relative)).generic_string();
}

}  // namespace engine
