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
/// set, else "settings.sqlite" in SDL's per-user preference folder for Tiderun (or in the
/// working folder, with a warning, when SDL cannot name one). Nothing, with `error` naming the
/// option or variable, when $TIDERUN_PREFS is set but empty (as an empty --prefs is refused)
/// or the name given is a folder.
std::optional<std::filesystem::path> PrefsPath(const std::optional<std::string>& fromCommandLine,
                                               std::string& error);

}  // namespace game
