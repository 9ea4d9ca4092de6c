#include "engine/settings/ContentRoot.h"

#include <algorithm>
#include <system_error>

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

namespace {

// The real path of an existing folder; empty when it is missing or cannot be resolved.
std::filesystem::path RealFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(folder, error);
    return error ? std::filesystem::path() : real;
}

bool Contains(const std::filesystem::path& folder, const std::filesystem::path& inside) {
    const auto [stop, unused] = std::mismatch(folder.begin(), folder.end(), inside.begin(), inside.end());
    return stop == folder.end();
}

// The real path of `relative` below the real folder `realRoot`. Each part of a content path is
// a plain name, so while none is a link the path is its own real path: one look at each part,
// and the whole resolution only for a path through a link.
std::filesystem::path RealPathBelow(const std::filesystem::path& realRoot, std::string_view relative,
                                    std::error_code& error) {
    std::filesystem::path path = realRoot;
    for (const std::filesystem::path& part : std::filesystem::path(relative)) {
        path /= part;
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
        if (std::filesystem::is_symlink(status))
            return std::filesystem::weakly_canonical(realRoot / std::filesystem::path(relative), error);
        if (status.type() == std::filesystem::file_type::not_found) {
            error.clear();  // missing: nothing further down can be a link
            return realRoot / std::filesystem::path(relative);
        }
        if (error) return {};
    }
    return path;
}

}  // namespace

ContentFolder::ContentFolder(std::filesystem::path root) : root_(std::move(root)) {
    if (!root_.empty()) realRoot_ = RealFolder(root_);
}

ContentLookup ContentFolder::Find(std::string_view relative) const {
    ContentLookup found;
    if (root_.empty()) {
        found.problem = "not read, no content folder was given";
        return found;
    }
    found.problem = ContentPathProblem(relative);
    if (!found.Ok()) return found;
    std::error_code error;
    const std::filesystem::path realRoot =
        realRoot_.empty() ? std::filesystem::weakly_canonical(root_, error) : realRoot_;
    if (error) {
        found.problem = "the content folder cannot be resolved (" + error.message() + ")";
        return found;
    }
    std::filesystem::path real = RealPathBelow(realRoot, relative, error);
    if (error) {
        found.problem = "cannot be resolved (" + error.message() + ")";
    } else if (!Contains(realRoot, real)) {
        found.problem = "leads outside the content folder through a symbolic link";
    } else {
        found.path = std::move(real);
    }
    return found;
}

}  // namespace engine
