#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Finds the DejaVu Sans faces at run time and keeps them open, one per face and pixel size.
/// Folders are searched in order for DejaVuSans.ttf and DejaVuSans-Bold.ttf; the bold face
/// falls back to the regular one. When no font is found it says so once, naming the files it
/// tried, and every lookup gives null.
class FontLibrary {
public:
    /// Searches `folders`, in order, the first time a face is needed; `missingHint` ends the
    /// warning given when none holds a face.
    explicit FontLibrary(std::vector<std::filesystem::path> folders = {}, std::string missingHint = {});
    /// Closes every face.
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Searches `folders` from now on; closes the faces opened so far.
    void SetFolders(std::vector<std::filesystem::path> folders, std::string missingHint = {});

    /// The face at `pixelSize` (at least 1), or null when there is no font.
    TTF_Font* Get(bool bold, int pixelSize);
    /// The file used for a face, if one was found (searches on first use).
    std::optional<std::filesystem::path> FileFor(bool bold);

private:
    void Search();
    void CloseAll();
    std::optional<std::filesystem::path> FindFile(const char* fileName, std::vector<std::string>& tried) const;

    std::vector<std::filesystem::path> folders_;
    std::string missingHint_;
    bool searched_ = false;
    bool startedTtf_ = false;
    std::optional<std::filesystem::path> regular_;
    std::optional<std::filesystem::path> bold_;
    std::map<std::pair<bool, int>, TTF_Font*> open_;
};

}  // namespace engine
