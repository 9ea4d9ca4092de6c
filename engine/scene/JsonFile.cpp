/*
 * Loads a JSON file from the content folder and supplies the checks and message wording that
 * readers of such files share. ReadJsonFile finds the file, parses it and tests for an object at
 * the top, in that order, so its result can go straight to CheckFormatVersion and CheckKnownKeys,
 * which look at keys. Failures found here leave as SceneLoadError, and a bad value is quoted
 * through DescribeJson, which keeps messages short.
 */
#include "engine/scene/JsonFile.h"

#include <algorithm>

#include "engine/JsonText.h"
#include "engine/SceneSource.h"
#include "engine/settings/ContentRoot.h"

namespace engine {
namespace {

std::string JoinQuoted(std::initializer_list<std::string_view> names) {
    std::string joined;
    for (std::string_view name : names) {
        // An empty `joined` can only mean the first name, since each name adds at least its two
        // quotes.
        if (!joined.empty()) joined += ", ";
        joined += "\"" + std::string(name) + "\"";
    }
    return joined;
}

}  // namespace

nlohmann::json ReadJsonFile(const ContentFolder& content, std::string_view relative) {
    const std::string display = content.Display(relative);
    const ContentLookup file = content.Find(relative);
    if (!file.Ok()) throw SceneLoadError(display + ": " + file.problem);
    JsonParse parsed = ParseJsonFile(file.path);
    if (!parsed.Ok()) throw SceneLoadError(display + ": " + parsed.error);
    nlohmann::json document = std::move(parsed.document);
    // A file holding just [1, 2] is valid JSON and parses, but has no keys to look up.
    if (!document.is_object())
        throw SceneLoadError(display + ": expected a JSON object at the top, got " + DescribeJson(document));
    return document;
}

void CheckFormatVersion(const nlohmann::json& document, std::string_view display, int supported) {
    const std::string where = std::string(display) + ": field \"format\": ";
    const auto it = document.find("format");
    if (it == document.end())
        throw SceneLoadError(where + "missing (this build reads format " + std::to_string(supported) + ")");
    const std::optional<std::int64_t> format = JsonWholeNumber(*it);
    if (!format) throw SceneLoadError(where + "expected a whole number, got " + DescribeJson(*it));
    // Compared in 64 bits: 4294967297 stays different from 1 instead of being narrowed to it.
    if (*format != supported)
        throw SceneLoadError(where + "unknown format version " + it->dump() + " (this build reads format " +
                             std::to_string(supported) + ")");
}

void CheckKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                    std::string_view where) {
    // Names match exactly, case included, and the first unknown key ends the check. An empty
    // object passes, so required keys need a test of their own.
    for (const auto& item : object.items()) {
        bool known = false;
        for (std::string_view key : allowed) known = known || item.key() == key;
        if (!known)
            throw SceneLoadError(std::string(where) + ": unknown key \"" + item.key() + "\" (expected one of " +
                                 JoinQuoted(allowed) + ")");
    }
}

std::string DescribeJson(const nlohmann::json& value) {
    constexpr std::size_t kLongest = 40;
    switch (value.type()) {
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::object: {
            const std::string text = value.dump();
            // Counts the bytes of the dumped text, brackets and commas included: thirty one-digit
            // numbers take 61, so they become "a list of 30 items".
            if (text.size() <= kLongest) return text;
            const std::string count = std::to_string(value.size());
            return value.is_array() ? "a list of " + count + " items" : "an object with " + count + " keys";
        }
        case nlohmann::json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= kLongest) return value.dump();
            // A cut may split a multi-byte character: let the dump replace it.
            return nlohmann::json(text.substr(0, kLongest))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                   "...";
        }
        default:
            return value.dump();
    }
}

}  // namespace engine
