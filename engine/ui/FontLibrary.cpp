/*
 * Finds the two font files on first use and hands out open faces cached by weight and pixel size.
 * Get asks FileFor for a path, which triggers Search once, then starts SDL_ttf if needed and opens
 * the face. An empty path means the face is unavailable and makes Get return null early. The
 * returned fonts stay owned here and become invalid after SetFolders or destruction.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders, std::string missingHint)
    : folders_(std::move(folders)), missingHint_(std::move(missingHint)) {}

FontLibrary::~FontLibrary() {
    // Faces must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    CloseAll();
    if (startedTtf_) TTF_Quit();
}

void FontLibrary::CloseAll() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

void FontLibrary::SetFolders(std::vector<std::filesystem::path> folders, std::string missingHint) {
    CloseAll();
    folders_ = std::move(folders);
    missingHint_ = std::move(missingHint);
    // Makes the next lookup search again, which also gives faces that failed earlier another
    // chance.
    searched_ = false;
    regular_.reset();
    bold_.reset();
}

std::optional<std::filesystem::path> FontLibrary::FindFile(const char* fileName,
                                                           std::vector<std::string>& tried) const {
    for (const auto& folder : folders_) {
        const std::filesystem::path candidate = folder / fileName;
        // With an error code the check does not throw; a missing or unreadable folder just counts
        // as not found.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        tried.push_back(candidate.string());
    }
    return std::nullopt;
}

void FontLibrary::Search() {
    // Set even if nothing turns up, so the search and its warning are not repeated on every
    // lookup.
    searched_ = true;
    std::vector<std::string> tried;
    regular_ = FindFile(kRegularFile, tried);
    bold_ = FindFile(kBoldFile, tried);
    if (!regular_ && !bold_) {
        LogWarning("UI text: no font found, so text is not drawn; tried " +
                   (tried.empty() ? std::string("no folder") : Joined(tried)) +
                   (missingHint_.empty() ? "" : " (" + missingHint_ + ")"));
        return;
    }
    // At least one face exists here, so after these two lines both paths are filled.
    if (!regular_) regular_ = bold_;
    if (!bold_) bold_ = regular_;
}

std::optional<std::filesystem::path> FontLibrary::FileFor(bool bold) {
    if (!searched_) Search();
    return bold ? bold_ : regular_;
}

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
    const auto file = FileFor(bold);
    if (!file) return nullptr;
    // Clamped before the key is built, so 0 and negative sizes share the entry for size 1.
    pixelSize = std::max(pixelSize, 1);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (!startedTtf_) {
        if (TTF_Init() != 0) {
            LogWarning(std::string("UI text: SDL_ttf did not start: ") + TTF_GetError());
            // With both paths empty, later calls return null at the top instead of retrying and
            // warning again.
            regular_.reset();
            bold_.reset();
            return nullptr;
        }
        startedTtf_ = true;
    }
    TTF_Font* font = TTF_OpenFont(file->string().c_str(), pixelSize);
    // Dropping the path below stops further attempts and warnings for this weight at any size.
    if (!font) {
        LogWarning("UI text: cannot open " + file->string() + ": " + TTF_GetError());
        (bold ? bold_ : regular_).reset();
        return nullptr;
    }
    open_[key] = font;
    return font;
}

}  // namespace engine
