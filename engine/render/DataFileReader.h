#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/render/DataFileError.h"

namespace engine {

/// Reads the fields of one JSON object of a content file, and throws DataFileError with
/// "<file>: <field>: <problem>" at the first thing that is wrong.
class DataFileReader {
public:
    /// Parses the file at `file`; `label` is how messages name it (usually the content path).
    static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& label);

    /// Reads the object `object`, whose fields are called "<prefix><name>" in messages.
    DataFileReader(const nlohmann::json& object, std::string label, std::string prefix = "");

    /// Fails when the object has a field that is not in `known`: a misspelt field would
    /// otherwise be ignored without a word.
    void OnlyFields(std::initializer_list<std::string_view> known) const;
    /// Fails unless the field "format" is `version`.
    void RequireFormat(int version) const;

    bool Has(std::string_view name) const;
    std::string String(std::string_view name) const;
    std::string String(std::string_view name, std::string fallback) const;
    /// A string that names a file inside the content folder (see IsContentPath).
    std::string ContentPath(std::string_view name) const;
    std::string ContentPath(std::string_view name, std::string fallback) const;
    bool Bool(std::string_view name, bool fallback) const;
    float Number(std::string_view name, float fallback, float min, float max) const;
    int Integer(std::string_view name, int fallback, int min, int max) const;
    /// A pair [a, b] with min <= a <= b <= max.
    Vec2 Range(std::string_view name, Vec2 fallback, float min, float max) const;
    /// A pair [a, b] with each in min..max, in any order.
    Vec2 Pair(std::string_view name, Vec2 fallback, float min, float max) const;
    /// [r, g, b] or [r, g, b, a], each from 0 to 1.
    Color ColorValue(std::string_view name, Color fallback) const;
    /// A colour read from an array element rather than a field.
    static Color ColorOf(const nlohmann::json& value, const std::string& where);

    const nlohmann::json& Field(std::string_view name) const;
    /// "<file>: <prefix><name>"
    std::string Where(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;

private:
    const nlohmann::json& object_;
    std::string label_;
    std::string prefix_;
};

/// Reads the file at `file` into a T through `T::FromJson(json, label)`; on bad data returns
/// nothing and puts the message ("<file>: <field>: <problem>") in `error`.
template <class T>
std::optional<T> LoadDataFile(const std::filesystem::path& file, const std::string& label, std::string& error) {
    try {
        return T::FromJson(DataFileReader::ParseFile(file, label), label);
    } catch (const DataFileError& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

}  // namespace engine
