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

/// A content file or folder found by its real path, or why it was refused.
struct ContentLookup {
    std::filesystem::path path;  ///< the real path, symbolic links resolved; empty when refused
    std::string problem;         ///< for "<display path>: <problem>"; empty when found
    bool Ok() const { return problem.empty(); }
};

/// The content folder, confined by real paths: a data file that is, or sits in, a symbolic
/// link leading out of the folder is refused before anything outside is opened. The folder
/// itself may be a link, and links that stay inside it are followed. Cheap to copy; safe to
/// share between threads.
class ContentFolder {
public:
    /// `root` as the game found it; its real path is resolved here, once (again on every
    /// lookup while the folder does not exist yet).
    explicit ContentFolder(std::filesystem::path root);

    /// The folder as given; empty when none was.
    const std::filesystem::path& Root() const { return root_; }
    bool Empty() const { return root_.empty(); }
    /// How load messages name `relative` (see ContentDisplayPath).
    std::string Display(std::string_view relative) const { return ContentDisplayPath(root_, relative); }

    /// The real path of the file or folder at `relative`: refused when `relative` is no content
    /// path (ContentPathProblem), cannot be resolved, or resolves outside the folder's real
    /// path. A missing file is found (its open fails as it would have); so is a folder.
    ContentLookup Find(std::string_view relative) const;

private:
    std::filesystem::path root_;
    std::filesystem::path realRoot_;  // empty while the folder does not exist
};

}  // namespace engine
