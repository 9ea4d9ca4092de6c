/*
 * Reads typed fields out of one JSON object and turns a missing, misshapen or out-of-range value
 * into a DataFileError that says where it stands. ParseFile yields the document, a reader is then
 * set over an object in it, and the getters check presence first, then type, then range. A getter
 * given a fallback returns it only when the field is absent; a field that is present but wrong
 * throws.
 */
#include "engine/render/DataFileReader.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/JsonText.h"
#include "engine/settings/ContentRoot.h"

namespace engine {
namespace {

// A stream writes 0.01 as "0.01", where std::to_string would give "0.010000".
std::string Describe(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Bounds(float min, float max) { return "from " + Describe(min) + " to " + Describe(max); }

// Every number this reader takes has finite bounds, so a number too large for a float fails
// its bounds check like any other out-of-range value.
float FloatOrInfinity(const nlohmann::json& value) {
    // An empty result becomes plus infinity whatever the number's sign, so it is the upper bound
    // that turns it down.
    return JsonFloat(value).value_or(std::numeric_limits<float>::infinity());
}

}  // namespace

nlohmann::json DataFileReader::ParseFile(const std::filesystem::path& file, const std::string& label) {
    JsonParse parsed = ParseJsonFile(file);
    if (!parsed.Ok()) throw DataFileError(label + ": " + parsed.error);
    // A member of a local is not moved on return by itself; without std::move the document would
    // be copied.
    return std::move(parsed.document);
}

DataFileReader::DataFileReader(const nlohmann::json& object, std::string label, std::string prefix)
    : object_(object), label_(std::move(label)), prefix_(std::move(prefix)) {
    if (!object_.is_object()) {
        // A prefix ends in a separator so that Where can put a field name straight after it; here
        // the separator is cut off. Label "a.json" with prefix "sprite." reads "a.json: sprite".
        const std::string where = prefix_.empty() ? label_ : label_ + ": " + prefix_.substr(0, prefix_.size() - 1);
        throw DataFileError(where + ": expected an object");
    }
}

std::string DataFileReader::Where(std::string_view name) const { return label_ + ": " + prefix_ + std::string(name); }

// Never returns, and the getters count on that: the code after a failed check goes on to use the
// value.
void DataFileReader::Fail(std::string_view name, std::string_view problem) const {
    throw DataFileError(Where(name) + ": " + std::string(problem));
}

// Catches a misspelt optional field, which would otherwise quietly read as its fallback.
void DataFileReader::OnlyFields(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object_.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) Fail(key, "unknown field");
}

void DataFileReader::RequireFormat(int version) const {
    if (!Has("format")) Fail("format", "missing (expected " + std::to_string(version) + ")");
    const auto& value = Field("format");
    // An empty optional is unequal to every version, so a format that yields no whole number fails
    // here too.
    if (JsonWholeNumber(value) != version)
        Fail("format", "expected " + std::to_string(version) + ", found " + value.dump());
}

bool DataFileReader::Has(std::string_view name) const { return object_.contains(name); }

// Call Has first: on an absent name at() throws the JSON library's own exception, not a
// DataFileError.
const nlohmann::json& DataFileReader::Field(std::string_view name) const { return object_.at(name); }

std::string DataFileReader::String(std::string_view name) const {
    if (!Has(name)) Fail(name, "missing");
    const auto& value = Field(name);
    // The type test must come first, as get<std::string>() throws the library's own error on any
    // other type.
    if (!value.is_string() || value.get<std::string>().empty()) Fail(name, "expected a non-empty string");
    return value.get<std::string>();
}

// An empty string in the file still fails; the fallback itself may be empty.
std::string DataFileReader::String(std::string_view name, std::string fallback) const {
    return Has(name) ? String(name) : fallback;
}

std::string DataFileReader::ContentPath(std::string_view name) const {
    std::string path = String(name);
    // Only a path from the file is checked; the other overload hands its fallback back as given.
    if (const std::string problem = ContentPathProblem(path); !problem.empty()) Fail(name, problem);
    return path;
}

std::string DataFileReader::ContentPath(std::string_view name, std::string fallback) const {
    return Has(name) ? ContentPath(name) : fallback;
}

bool DataFileReader::Bool(std::string_view name, bool fallback) const {
    if (!Has(name)) return fallback;
    const auto& value = Field(name);
    if (!value.is_boolean()) Fail(name, "expected true or false");
    return value.get<bool>();
}

float DataFileReader::Number(std::string_view name, float fallback, float min, float max) const {
    if (!Has(name)) return fallback;
    const auto& value = Field(name);
    // A null in the file counts as present, so it fails here and does not give the fallback.
    if (!value.is_number()) Fail(name, "expected a number " + Bounds(min, max));
    const float number = FloatOrInfinity(value);
    if (number < min || number > max) Fail(name, "expected a number " + Bounds(min, max) + ", found " + value.dump());
    return number;
}

int DataFileReader::Integer(std::string_view name, int fallback, int min, int max) const {
    if (!Has(name)) return fallback;
    const auto& value = Field(name);
    // The test goes by how the number is written: 3 passes, 3.0 does not.
    if (!value.is_number_integer()) Fail(name, "expected a whole number " + Bounds(float(min), float(max)));
    // A number past what an int64 holds is out of bounds as surely as one that fits and is too big.
    const std::int64_t number = JsonWholeNumber(value).value_or(std::numeric_limits<std::int64_t>::max());
    if (number < min || number > max)
        Fail(name, "expected a whole number " + Bounds(float(min), float(max)) + ", found " + value.dump());
    // The bounds were compared in 64 bits, so the cast cannot wrap: 4294967297 has already failed
    // and does not turn into 1.
    return static_cast<int>(number);
}

Vec2 DataFileReader::Pair(std::string_view name, Vec2 fallback, float min, float max) const {
    if (!Has(name)) return fallback;
    const auto& value = Field(name);
    const std::string expected = "expected two numbers " + Bounds(min, max);
    // Shape and size are tested before the elements, since indexing past the end of a const array
    // is undefined.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) Fail(name, expected);
    const Vec2 pair(FloatOrInfinity(value[0]), FloatOrInfinity(value[1]));
    if (pair.x < min || pair.x > max || pair.y < min || pair.y > max) Fail(name, expected + ", found " + value.dump());
    return pair;
}

// Equal ends pass, as in [2, 2]. The order check covers the fallback too, so a caller's fallback
// must also run from least to most.
Vec2 DataFileReader::Range(std::string_view name, Vec2 fallback, float min, float max) const {
    const Vec2 range = Pair(name, fallback, min, max);
    if (range.x > range.y) Fail(name, "the first number (the least) is above the second");
    return range;
}

Color DataFileReader::ColorOf(const nlohmann::json& value, const std::string& where) {
    const bool shaped = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                        std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); });
    if (!shaped) throw DataFileError(where + ": expected [r, g, b] or [r, g, b, a], each from 0 to 1");
    // Alpha starts at 1 and stays there when three channels are given: [1, 0.5, 0] is opaque.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        channel[i] = FloatOrInfinity(value[i]);
        if (channel[i] < 0.0f || channel[i] > 1.0f)
            throw DataFileError(where + ": each channel must be from 0 to 1, found " + value.dump());
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

Color DataFileReader::ColorValue(std::string_view name, Color fallback) const {
    if (!Has(name)) return fallback;
    // Where builds the same label and field text that Fail uses, so errors from ColorOf read like
    // the others.
    return ColorOf(Field(name), Where(name));
}

}  // namespace engine
