#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// The folder the game reads its scenes, templates, sprites and sounds from, found at run time
/// beside the executable: `content` next to it (a developer build links the source folder
/// there), else `../share/tiderun/content` (an installed game). Nothing when neither holds the
/// build list; `error` then names the folders tried.
std::optional<std::filesystem::path> FindContentRoot(std::string& error);

/// Where the UI's DejaVu faces are looked for, in order: $TIDERUN_FONT_DIR when set and not
/// empty, then Debian's fonts-dejavu-core folder.
std::vector<std::filesystem::path> FontFolders();

/// What to tell the player when no font is found in FontFolders().
std::string MissingFontHint();

/// Where the game keeps rasterised pictures between runs: "tiderun/rasters" in
/// $XDG_CACHE_HOME, else in ~/.cache; empty (no raster cache) when neither is set.
std::filesystem::path RasterCachePath();

/// The settings store's file: `fromCommandLine` (--prefs) when given, else $TIDERUN_PREFS when
/// set, else "settings.sqlite" in SDL's per-user preference folder for Tiderun, "Tiderun/" in
/// the user's data folder (or in the working folder, with a warning, when SDL cannot name one).
/// Taking SDL's folder first moves an older save folder into it (MoveOldSaveFolder). Nothing,
/// with `error` naming the option or variable, when $TIDERUN_PREFS is set but empty (as an
/// empty --prefs is refused) or the name given is a folder.
std::optional<std::filesystem::path> PrefsPath(const std::optional<std::string>& fromCommandLine,
                                               std::string& error);

/// What MoveOldSaveFolder found and did.
enum class SaveFolderMove {
    NothingToMove,  // no older store
    Moved,          // the older store (and its screenshots) now sit in the folder
    BothKept,       // both folders hold a store: the folder's own is used, the older left alone
    Failed,         // the move could not be made; the older store is left where it was
};

/// Earlier versions kept the settings store in "Tiderun/Tiderun/", a folder inside today's
/// `folder`. When that older folder holds a "settings.sqlite" and `folder` holds none, moves the
/// store with its "-wal" and "-shm" files, then its "screenshots" (each run's folder that
/// `folder` does not already hold), and removes the older folder once empty. When both hold a
/// store, nothing moves and a warning names the older one.
SaveFolderMove MoveOldSaveFolder(const std::filesystem::path& folder);

}  // namespace game
