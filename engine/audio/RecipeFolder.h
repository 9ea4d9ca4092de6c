#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ContentFolder;

/// Calls `read(name, file, source)` for every *.json file directly inside `folder` of `content`,
/// a sound recipe or a music track: `name` is the file's stem ("gem" for gem.json), `file` its
/// real path and `source` how messages name it ("content/sounds/gem.json"). The folder and each
/// file are found by their real path first, so one that is a link leading out of the content
/// folder is refused before it is opened. Throws SoundRecipeError naming the folder when it
/// cannot be listed (`kind` says what it holds: "sound", "music") or a file that leads out.
void ForEachRecipeFile(
    const ContentFolder& content, std::string_view folder, std::string_view kind,
    const std::function<void(std::string name, const std::filesystem::path& file, const std::string& source)>& read);

}  // namespace engine
