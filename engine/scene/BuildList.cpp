/*
 * Turns the build list's JSON into BuildEntry values in file order, refusing the whole list at its
 * first problem. LoadBuildList parses the file and hands the document to a BuildListReader, whose
 * Read checks the outer shape and whose ReadEntry checks one scene at a time. The reader remembers
 * the indices and names it has accepted, so an entry is compared with those before it, and a
 * reader serves one document.
 */
#include "engine/scene/BuildList.h"

#include <map>

#include "engine/JsonText.h"
#include "engine/scene/JsonFile.h"
#include "engine/settings/ContentRoot.h"

namespace engine {
namespace {

constexpr int kBuildListFormat = 1;

class BuildListReader {
public:
    BuildListReader(const ContentFolder& content, std::string_view file)
        : content_(content), display_(content.Display(file)) {}

    std::vector<BuildEntry> Read(const nlohmann::json& document) {
        CheckFormatVersion(document, display_, kBuildListFormat);
        CheckKnownKeys(document, {"format", "scenes"}, display_);
        const auto scenes = document.find("scenes");
        if (scenes == document.end() || !scenes->is_array())
            throw SceneLoadError(display_ + ": field \"scenes\": expected a list of scenes, got " +
                                 (scenes == document.end() ? std::string("nothing") : DescribeJson(*scenes)));
        // An empty list passes and gives no entries. Indices may have gaps and come in any order.
        std::vector<BuildEntry> entries;
        for (std::size_t i = 0; i < scenes->size(); ++i) entries.push_back(ReadEntry((*scenes)[i], i));
        return entries;
    }

private:
    BuildEntry ReadEntry(const nlohmann::json& item, std::size_t position) {
        const std::string where = display_ + ": scenes[" + std::to_string(position) + "]";
        if (!item.is_object()) throw SceneLoadError(where + ": expected an object, got " + DescribeJson(item));
        CheckKnownKeys(item, {"index", "name", "file"}, where);
        // Returns a reference into `item`; the spelled-out return type keeps the lambda from
        // deducing a plain value and copying the JSON.
        const auto field = [&](const char* key) -> const nlohmann::json& {
            const auto it = item.find(key);
            if (it == item.end()) throw SceneLoadError(where + ", field \"" + key + "\": missing");
            return *it;
        };
        const auto fail = [&](const char* key, const std::string& message) {
            throw SceneLoadError(where + ", field \"" + key + "\": " + message);
        };

        BuildEntry entry;
        const auto& index = field("index");
        const std::optional<std::int64_t> number = JsonWholeNumber(index);
        // The upper limit keeps the cast to int below lossless. `fail` throws, so `*number` is
        // read after this only when it holds a value.
        if (!number || *number < 0 || *number > 1'000'000)
            fail("index", "expected a whole number from 0, got " + DescribeJson(index));
        entry.index = static_cast<int>(*number);
        const auto& name = field("name");
        if (!name.is_string() || name.get_ref<const std::string&>().empty())
            fail("name", "expected a scene name, got " + DescribeJson(name));
        entry.name = name.get<std::string>();
        const auto& file = field("file");
        if (!file.is_string() || file.get_ref<const std::string&>().empty())
            fail("file", "expected a path inside the content folder, got " + DescribeJson(file));
        entry.file = file.get<std::string>();
        const ContentLookup scene = content_.Find(entry.file);
        if (!scene.Ok()) fail("file", scene.problem);

        // emplace leaves an existing key alone, so on a duplicate `it` is the earlier entry: with
        // "Menu" and "Level" both at index 0, the second fails and the message names "Menu".
        if (auto [it, fresh] = indices_.emplace(entry.index, entry.name); !fresh)
            fail("index", std::to_string(entry.index) + " is already used by \"" + it->second + "\"");
        if (auto [it, fresh] = names_.emplace(entry.name, position); !fresh)
            fail("name", "\"" + entry.name + "\" is already the name of scenes[" + std::to_string(it->second) + "]");
        // With an error code the check returns false instead of throwing filesystem_error, so a
        // path that cannot be examined is reported as a SceneLoadError like the other problems.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(scene.path, ignored))
            fail("file", "no file " + content_.Display(entry.file));
        return entry;
    }

    const ContentFolder& content_;
    std::string display_;
    std::map<int, std::string> indices_;
    std::map<std::string, std::size_t> names_;
};

}  // namespace

std::vector<BuildEntry> LoadBuildList(const std::filesystem::path& contentRoot, std::string_view file) {
    const ContentFolder content(contentRoot);
    return BuildListReader(content, file).Read(ReadJsonFile(content, file));
}

}  // namespace engine
