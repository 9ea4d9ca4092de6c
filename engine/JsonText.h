#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The outcome of parsing one JSON document: the document, or why the text is not one.
struct JsonParse {
    nlohmann::json document;
    /// Empty on success, else "not valid JSON at line L, column C: <reason>" (or, for nesting
    /// too deep to read safely, "not valid JSON: nested deeper than N levels").
    std::string error;

    bool Ok() const { return error.empty(); }
};

/// How deep objects and lists may nest in a data file. Far beyond any file the game ships; it
/// keeps the loaders' own walks (and the library's printing) off the edge of the stack.
inline constexpr std::size_t kDeepestJsonNesting = 100;

/// Parses `text` as one JSON document. No library exception escapes: syntax errors, numbers too
/// large for a double and nesting deeper than kDeepestJsonNesting all come back in `error`.
JsonParse ParseJsonText(std::string_view text);

/// Reads the file at `file` and parses it. Besides ParseJsonText's errors, `error` may be
/// "no such file", "not a file" (a folder, say) or "cannot open the file".
JsonParse ParseJsonFile(const std::filesystem::path& file);

/// The value as a whole number when it is one that fits an int64 (a JSON "1.0" is not whole).
std::optional<std::int64_t> JsonWholeNumber(const nlohmann::json& value);

/// The value as a float when it is a number a float holds without turning infinite.
std::optional<float> JsonFloat(const nlohmann::json& value);

}  // namespace engine
