/*
 * Works out where the game's files are: content, fonts, the raster cache and the settings store.
 * Each lookup tries its places in a fixed order, reading the environment and SDL's folders anew on
 * each call, with nothing remembered between calls. FindContentRoot and PrefsPath report failure
 * through an empty optional and a text in `error`, which they leave untouched on success.
 * PrefsPath can also change the disk: when it falls back to SDL's folder it first runs
 * MoveOldSaveFolder, so it has to be called before the store is opened.
 */
#include "game/GamePaths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"
#include "engine/scene/BuildList.h"

namespace game {
namespace {

constexpr const char* kFontFolderVariable = "TIDERUN_FONT_DIR";
constexpr const char* kPrefsVariable = "TIDERUN_PREFS";
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
// Used twice: as the application name given to SDL and as the name of the older folder inside the
// one SDL returns. Changing it moves both.
constexpr const char* kAppFolder = "Tiderun";
// SQLite names its companion files after the database file, so a change here needs the same change
// in kStoreCompanions.
constexpr const char* kStoreFile = "settings.sqlite";
// SQLite's companions of the store's file, moved before it so that a move cut short leaves the
// store where it was, with whatever it still needs beside the one it will be moved to.
constexpr const char* kStoreCompanions[] = {"settings.sqlite-wal", "settings.sqlite-shm"};
constexpr const char* kScreenshotsFolder = "screenshots";

// A variable set to nothing counts as unset. PrefsPath calls getenv itself because it has to tell
// those two apart.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// SDL allocates the string, so it is copied into a path before SDL_free releases it. When SDL
// cannot tell the folder, the working folder stands in.
std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::filesystem::current_path();
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

// The error_code overload keeps a path that cannot be examined from throwing; it counts as not
// there.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// A rename, not a copy, so it fails between two file systems, and the entry then stays at `from`.
// On POSIX it replaces an existing target file, which is why the store and each screenshot folder
// are looked for at the target first.
bool MoveEntry(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code failed;
    std::filesystem::rename(from, to, failed);
    if (failed) engine::LogWarning("could not move " + from.string() + " to " + to.string() + ": " + failed.message());
    return !failed;
}

// Each run's folder of older screenshots that `to` does not hold yet; a name held by both stays.
void MoveScreenshots(const std::filesystem::path& from, const std::filesystem::path& to) {
    // With run1 and run2 in `from` and run2 already in `to`, run1 moves and run2 stays with a
    // warning, so `from` is not empty and survives the final remove.
    if (!Exists(from)) return;
    if (!Exists(to)) {
        MoveEntry(from, to);
        return;
    }
    // If the folder cannot be opened, the iterator starts at its end and the loop does nothing.
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(from, failed)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (Exists(target))
            engine::LogWarning("kept " + entry.path().string() + " where it was: " + target.string() + " exists");
        else
            MoveEntry(entry.path(), target);
    }
    std::filesystem::remove(from, failed);  // only when emptied
}

}  // namespace

// The store file alone decides: an older folder holding only screenshots or companions is left as
// it is.
SaveFolderMove MoveOldSaveFolder(const std::filesystem::path& folder) {
    const std::filesystem::path old = folder / kAppFolder;
    if (!Exists(old / kStoreFile)) return SaveFolderMove::NothingToMove;
    if (Exists(folder / kStoreFile)) {
        engine::LogWarning("saved progress of an earlier version stays in " + old.string() + "; the game uses " +
                           (folder / kStoreFile).string());
        return SaveFolderMove::BothKept;
    }
    // A companion that does not exist is skipped, while one that cannot be moved ends the attempt
    // before the store is touched.
    for (const char* companion : kStoreCompanions)
        if (Exists(old / companion) && !MoveEntry(old / companion, folder / companion)) return SaveFolderMove::Failed;
    if (!MoveEntry(old / kStoreFile, folder / kStoreFile)) return SaveFolderMove::Failed;
    // The store is already in place, so trouble with screenshots is only logged and the result is
    // still Moved.
    MoveScreenshots(old / kScreenshotsFolder, folder / kScreenshotsFolder);
    // Removing a folder that still holds something fails, and that error is dropped on purpose:
    // whatever was kept stays there.
    std::error_code notEmpty;
    std::filesystem::remove(old, notEmpty);
    engine::LogInfo("saved progress moved from " + old.string() + " to " + folder.string());
    return SaveFolderMove::Moved;
}

std::optional<std::filesystem::path> FindContentRoot(std::string& error) {
    const std::filesystem::path beside = ExecutableFolder();
    // From /opt/game/bin the second candidate normalises to /opt/game/share/tiderun/content. This
    // works on the text alone, without resolving symbolic links.
    const std::filesystem::path candidates[] = {beside / "content", beside / ".." / "share" / "tiderun" / "content"};
    std::string tried;
    for (const auto& candidate : candidates) {
        std::error_code ignored;
        // The build list must be there as a file, so an empty or unrelated content folder is
        // passed over.
        if (std::filesystem::is_regular_file(candidate / engine::kBuildListFile, ignored))
            return candidate.lexically_normal();
        tried += (tried.empty() ? "" : ", ") + candidate.lexically_normal().string();
    }
    error = "no content folder with " + std::string(engine::kBuildListFile) + " in " + tried;
    return std::nullopt;
}

// The system folder is in the list even when the variable is set, so the result is never empty;
// whether the folders exist is not checked here.
std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders;
    if (auto own = Environment(kFontFolderVariable)) folders.emplace_back(*own);
    folders.emplace_back(kSystemFontFolder);
    return folders;
}

std::string MissingFontHint() {
    return std::string("install fonts-dejavu-core or point ") + kFontFolderVariable +
           " at a folder holding DejaVuSans.ttf";
}

// An empty XDG_CACHE_HOME falls through to HOME. The path is only composed; no folder is created.
std::filesystem::path RasterCachePath() {
    if (auto cache = Environment("XDG_CACHE_HOME")) return std::filesystem::path(*cache) / "tiderun" / "rasters";
    if (auto home = Environment("HOME")) return std::filesystem::path(*home) / ".cache" / "tiderun" / "rasters";
    return {};
}

std::optional<std::filesystem::path> PrefsPath(const std::optional<std::string>& fromCommandLine,
                                               std::string& error) {
    const char* fromEnvironment = std::getenv(kPrefsVariable);
    // The option wins over the variable, so an empty variable is an error only when no option was
    // given.
    if (!fromCommandLine && fromEnvironment != nullptr && *fromEnvironment == '\0') {
        error = std::string(kPrefsVariable) +
                " is set but empty: name a file to keep saved progress in, or unset it for the default one";
        return std::nullopt;
    }
    if (fromCommandLine || fromEnvironment != nullptr) {
        const std::filesystem::path given = fromCommandLine ? *fromCommandLine : fromEnvironment;
        // A file that does not exist yet passes this test, so a new store can be named.
        if (std::error_code ignored; std::filesystem::is_directory(given, ignored)) {
            error = std::string(fromCommandLine ? "--prefs" : kPrefsVariable) + " names a folder, not a file: " +
                    given.string() + " (name a file in it, such as " + (given / "settings.sqlite").string() + ")";
            return std::nullopt;
        }
        return given;
    }
    // No organisation folder: SDL then names "Tiderun/" itself rather than "Tiderun/Tiderun/".
    char* folder = SDL_GetPrefPath("", kAppFolder);
    if (folder == nullptr) {
        engine::LogWarning(std::string("no preference folder (") + SDL_GetError() +
                           "); saved progress goes to settings.sqlite in the working folder");
        // A relative path, so it depends on the working folder at the time the store is opened.
        return kStoreFile;
    }
    const std::filesystem::path prefsFolder(folder);
    SDL_free(folder);
    // The outcome does not change the path returned. It must run before a store is created in this
    // folder, or the older one would be reported as BothKept and stay behind.
    MoveOldSaveFolder(prefsFolder);
    return prefsFolder / kStoreFile;
}

}  // namespace game
