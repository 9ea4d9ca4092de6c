#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/SceneSource.h"
#include "engine/scene/ContentRoot.h"

namespace engine {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The parser counts bytes; people count lines.
TextPosition PositionOf(const std::string& text, std::size_t byte) {
    TextPosition at;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

// The library's message carries its own id and position first; keep only the reason.
std::string ParseReason(const std::string& what) {
    const std::size_t errorAt = what.find("parse error");
    if (errorAt == std::string::npos) return what;
    const std::size_t colon = what.find(": ", errorAt);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string JoinQuoted(std::initializer_list<std::string_view> names) {
    std::string joined;
    for (std::string_view name : names) {
        if (!joined.empty()) joined += ", ";
        joined += "\"" + std::string(name) + "\"";
    }
    return joined;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& root, std::string_view relative) {
    const std::string display = ContentDisplayPath(root, relative);
    const std::filesystem::path file = root / std::filesystem::path(relative);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) throw SceneLoadError(display + ": no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneLoadError(display + ": cannot open the file");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& failure) {
        const TextPosition at = PositionOf(text, failure.byte);
        throw SceneLoadError(display + ": not valid JSON at line " + std::to_string(at.line) + ", column " +
                             std::to_string(at.column) + ": " + ParseReason(failure.what()));
    }
    if (!document.is_object())
        throw SceneLoadError(display + ": expected a JSON object at the top, got " + DescribeJson(document));
    return document;
}

void CheckFormatVersion(const nlohmann::json& document, std::string_view display, int supported) {
    const std::string where = std::string(display) + ": field \"format\": ";
    const auto it = document.find("format");
    if (it == document.end())
        throw SceneLoadError(where + "missing (this build reads format " + std::to_string(supported) + ")");
    if (!it->is_number_integer()) throw SceneLoadError(where + "expected a whole number, got " + DescribeJson(*it));
    if (it->get<long long>() != supported)
        throw SceneLoadError(where + "unknown format version " + it->dump() + " (this build reads format " +
                             std::to_string(supported) + ")");
}

void CheckKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                    std::string_view where) {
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
