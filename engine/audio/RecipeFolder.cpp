/*
 * Lists a content folder and hands each regular .json file to the callback, resolving the folder
 * and then every file through ContentFolder. The first failed lookup throws, so files already
 * passed to `read` stay read and the rest are skipped.
 */
#include "engine/audio/RecipeFolder.h"

#include <system_error>

#include "engine/audio/SoundRecipeError.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

void ForEachRecipeFile(
    const ContentFolder& content, std::string_view folder, std::string_view kind,
    const std::function<void(std::string name, const std::filesystem::path& file, const std::string& source)>& read) {
    const ContentLookup found = content.Find(folder);
    if (!found.Ok()) throw SoundRecipeError(content.Display(folder) + ": " + found.problem);
    std::error_code error;
    // The error code overload lets a failed listing be reported as a SoundRecipeError that names
    // the folder.
    std::filesystem::directory_iterator entries(found.path, error);
    if (error) {
        throw SoundRecipeError(content.Display(folder) + ": cannot list the " + std::string(kind) +
                               " folder: " + error.message());
    }
    // The order of entries is unspecified, so callers must not depend on it.
    for (const auto& entry : entries) {
        if (entry.path().extension() != ".json") continue;
        // Each file is found again by its real path: it may be a link leading out.
        const std::string relative = std::string(folder) + "/" + entry.path().filename().string();
        const std::string source = content.Display(relative);
        const ContentLookup file = content.Find(relative);
        if (!file.Ok()) throw SoundRecipeError(source + ": " + file.problem);
        // A directory named like a recipe is passed over, as is a file whose status cannot be
        // read.
        if (std::error_code ignored; !std::filesystem::is_regular_file(file.path, ignored)) continue;
        read(entry.path().stem().string(), file.path, source);
    }
}

}  // namespace engine
