#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ContentFolder;

/// Reads and parses the JSON file at `relative` in `content`. Throws SceneLoadError naming
/// the file when it is no content path, leads outside the folder, is missing, unreadable, not
/// JSON (with the line and column) or not an object.
nlohmann::json ReadJsonFile(const ContentFolder& content, std::string_view relative);

/// Checks the document's "format" number against the one version this build reads.
/// Throws SceneLoadError naming `display` (the file as messages show it).
void CheckFormatVersion(const nlohmann::json& document, std::string_view display, int supported);

/// Throws SceneLoadError when `object` has a key outside `allowed`; `where` leads the message
/// ("content/scenes/a.json: entity \"Ball\"").
void CheckKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                    std::string_view where);

/// A short description of a value for error messages: the value itself ("fast", 12, [1, 2])
/// when short, else its kind and size.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
