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

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::filesystem::current_path();
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> FindContentRoot(std::string& error) {
    const std::filesystem::path beside = ExecutableFolder();
    const std::filesystem::path candidates[] = {beside / "content", beside / ".." / "share" / "tiderun" / "content"};
    std::string tried;
    for (const auto& candidate : candidates) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate / engine::kBuildListFile, ignored))
            return candidate.lexically_normal();
        tried += (tried.empty() ? "" : ", ") + candidate.lexically_normal().string();
    }
    error = "no content folder with " + std::string(engine::kBuildListFile) + " in " + tried;
    return std::nullopt;
}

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

std::filesystem::path RasterCachePath() {
    if (auto cache = Environment("XDG_CACHE_HOME")) return std::filesystem::path(*cache) / "tiderun" / "rasters";
    if (auto home = Environment("HOME")) return std::filesystem::path(*home) / ".cache" / "tiderun" / "rasters";
    return {};
}

std::optional<std::filesystem::path> PrefsPath(const std::optional<std::string>& fromCommandLine,
                                               std::string& error) {
    const char* fromEnvironment = std::getenv(kPrefsVariable);
    if (!fromCommandLine && fromEnvironment != nullptr && *fromEnvironment == '\0') {
        error = std::string(kPrefsVariable) +
                " is set but empty: name a file to keep saved progress in, or unset it for the default one";
        return std::nullopt;
    }
    if (fromCommandLine || fromEnvironment != nullptr) {
        const std::filesystem::path given = fromCommandLine ? *fromCommandLine : fromEnvironment;
        if (std::error_code ignored; std::filesystem::is_directory(given, ignored)) {
            error = std::string(fromCommandLine ? "--prefs" : kPrefsVariable) + " names a folder, not a file: " +
                    given.string() + " (name a file in it, such as " + (given / "settings.sqlite").string() + ")";
            return std::nullopt;
        }
        return given;
    }
    char* folder = SDL_GetPrefPath("Tiderun", "Tiderun");
    if (folder == nullptr) {
        engine::LogWarning(std::string("no preference folder (") + SDL_GetError() +
                           "); saved progress goes to settings.sqlite in the working folder");
        return "settings.sqlite";
    }
    std::filesystem::path path = std::filesystem::path(folder) / "settings.sqlite";
    SDL_free(folder);
    return path;
}

}  // namespace game
