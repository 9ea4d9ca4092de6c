/*
 * Converts the JSON values of settings into C++ values and rejects those that don't fit. Each
 * codec tests the kind of JSON value before converting it, and floats, including vector parts and
 * colour channels, pass through ReadFloatNumber. The CheckWithin overloads test a converted value
 * against its bounds and take the JSON only to quote it in the message. Problems are thrown as
 * SettingError without naming a file, entity or field, as these functions are not told them.
 */
#include "engine/scene/SettingCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/JsonText.h"
#include "engine/scene/JsonFile.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

float ReadFloatNumber(const nlohmann::json& value, std::string_view what) {
    // `what` may describe a whole list while `value` is one element of it: [1, "a"] read as a Vec2
    // reports: expected [x, y], got "a".
    if (!value.is_number()) ThrowExpected(what, value);
    const std::optional<float> number = JsonFloat(value);
    // An infinite position or angle would stop the physics engine cold.
    if (!number) throw SettingError(DescribeJson(value) + " is too large for a float");
    return *number;
}

namespace {

// A list of exactly `count` numbers ([x, y] or [x, y, z]).
template <std::size_t count>
std::array<float, count> ReadNumbers(const nlohmann::json& value, std::string_view what) {
    // The count must match exactly, so a Vec2 given [1, 2, 3] fails rather than dropping the 3. It
    // also keeps value[i] below in range, which the const operator[] does not check.
    if (!value.is_array() || value.size() != count) ThrowExpected(what, value);
    std::array<float, count> numbers{};
    for (std::size_t i = 0; i < count; ++i) numbers[i] = ReadFloatNumber(value[i], what);
    return numbers;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; 'B' is lowered to 'b' and gives 1 +
// 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // std::tolower is undefined for negative values other than EOF, and a plain char holding a
    // byte of non-ASCII text can be negative.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

Color ReadHexColor(const std::string& text, const nlohmann::json& value) {
    constexpr std::string_view kWhat = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
    // The length test comes first, so text[0] exists and at most eight digits follow; at four bits
    // each they just fill the 32 bits of `rgba`.
    if (text.size() != 7 && text.size() != 9) ThrowExpected(kWhat, value);
    if (text[0] != '#') ThrowExpected(kWhat, value);
    std::uint32_t rgba = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) ThrowExpected(kWhat, value);
        rgba = rgba * 16 + static_cast<std::uint32_t>(digit);
    }
    // Six digits carry no alpha, so an opaque one is appended: "#FF8000" reaches here as 0xFF8000
    // and becomes 0xFF8000FF.
    if (text.size() == 7) rgba = rgba * 256 + 0xFF;
    return Color::Hex(rgba);
}

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// `last` stands in for the comma before the final name: three names with " or " give "a", "b" or
// "c". A single name gets no separator.
std::string JoinQuoted(std::span<const std::string_view> names, std::string_view last) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += i + 1 == names.size() ? std::string(last) : std::string(", ");
        joined += "\"" + std::string(names[i]) + "\"";
    }
    return joined;
}

std::string DescribeNumber(double number) {
    std::ostringstream out;
    // Stream output drops trailing zeros, so 360 reads "360" where std::to_string would give
    // "360.000000". It rounds to six significant digits, which affects the message only, not the
    // check.
    out << number;
    return out.str();
}

std::string DescribeBounds(const SettingBounds& bounds) {
    return "from " + DescribeNumber(bounds.least) + " to " + DescribeNumber(bounds.most);
}

// Both ends belong to the range, here and in the float version.
bool IsWithin(int number, const SettingBounds& bounds) { return number >= bounds.least && number <= bounds.most; }
// Compared as floats: the file's 0.01 read into a float lies just below the double 0.01.
bool IsWithin(float number, const SettingBounds& bounds) {
    return number >= static_cast<float>(bounds.least) && number <= static_cast<float>(bounds.most);
}

// One pair of bounds serves every part: with 0 to 1, [0.5, 2] fails on its second part, and the
// message describes the whole list.
template <std::size_t count>
void CheckPartsWithin(const std::array<float, count>& parts, const nlohmann::json& written, std::string_view what,
                      const SettingBounds& bounds) {
    if (std::all_of(parts.begin(), parts.end(), [&](float part) { return IsWithin(part, bounds); })) return;
    throw SettingError("expected " + std::string(what) + " with each part " + DescribeBounds(bounds) + ", got " +
                       DescribeJson(written));
}

}  // namespace

void CheckWithin(float value, const nlohmann::json& written, const SettingBounds& bounds) {
    if (!IsWithin(value, bounds))
        throw SettingError("expected a number " + DescribeBounds(bounds) + ", got " + DescribeJson(written));
}

void CheckWithin(int value, const nlohmann::json& written, const SettingBounds& bounds) {
    if (!IsWithin(value, bounds))
        throw SettingError("expected a whole number " + DescribeBounds(bounds) + ", got " + DescribeJson(written));
}

void CheckWithin(Vec2 value, const nlohmann::json& written, const SettingBounds& bounds) {
    CheckPartsWithin<2>({value.x, value.y}, written, "[x, y]", bounds);
}

void CheckWithin(Vec3 value, const nlohmann::json& written, const SettingBounds& bounds) {
    CheckPartsWithin<3>({value.x, value.y, value.z}, written, "[x, y, z]", bounds);
}

// Has to throw on every path: callers go on after it as if the value were good, and FindEnumName
// has no return behind it.
void ThrowExpected(std::string_view what, const nlohmann::json& got) {
    throw SettingError("expected " + std::string(what) + ", got " + DescribeJson(got));
}

// The result is an index into `names`, so their order carries meaning for the caller. Matching is
// exact, so "Fast" does not find "fast"; of two equal names the first wins.
std::size_t FindEnumName(const nlohmann::json& value, std::span<const std::string_view> names) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
    }
    // Reached by a string that matches no name and by a value that is no string at all.
    ThrowExpected("one of " + JoinQuoted(names, " or "), value);
}

void CheckAssetPath(const std::string& path, std::string_view kind, std::span<const std::string_view> extensions,
                    const ContentFolder& content) {
    const std::filesystem::path relative(path);
    if (const std::string problem = ContentPathProblem(path); !problem.empty()) throw SettingError(problem);
    // Only the path's extension is lowered, so "Ball.PNG" fits ".png", while `extensions` must
    // hold lowercase entries with their dot. Testing it before the lookup means a wrong kind of
    // file is reported as such even when it does not exist.
    const std::string extension = Lowercase(relative.extension().string());
    const bool fits = std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
    if (!fits)
        throw SettingError("\"" + path + "\" is not a " + std::string(kind) + " file (expected " +
                           JoinQuoted(extensions, " or ") + ")");
    const ContentLookup file = content.Find(path);
    if (!file.Ok()) throw SettingError("\"" + path + "\" " + file.problem);
    std::error_code ignored;
    // A folder called "walls.png" fails here. The error_code overload returns false instead of
    // throwing when the file system reports an error, so that case ends in the same SettingError.
    if (!std::filesystem::is_regular_file(file.path, ignored))
        throw SettingError("no file \"" + path + "\" in the content folder");
}

bool SettingCodec<bool>::Read(const nlohmann::json& value, SettingReader&) {
    if (!value.is_boolean()) ThrowExpected("true or false", value);
    return value.get<bool>();
}

int SettingCodec<int>::Read(const nlohmann::json& value, SettingReader&) {
    // Goes by how the number is written: 3.0 is stored as a floating-point number and is refused,
    // though its value is whole.
    if (!value.is_number_integer()) ThrowExpected("a whole number", value);
    const std::optional<std::int64_t> number = JsonWholeNumber(value);
    // The range is tested in 64 bits, before the cast could change the value: 3000000000 is a
    // whole number but exceeds the 2147483647 of a 32-bit int.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        ThrowExpected("a whole number that fits an int", value);
    return static_cast<int>(*number);
}

float SettingCodec<float>::Read(const nlohmann::json& value, SettingReader&) {
    return ReadFloatNumber(value, "a number");
}

std::string SettingCodec<std::string>::Read(const nlohmann::json& value, SettingReader&) {
    if (!value.is_string()) ThrowExpected("a string", value);
    return value.get<std::string>();
}

Vec2 SettingCodec<Vec2>::Read(const nlohmann::json& value, SettingReader&) {
    const auto xy = ReadNumbers<2>(value, "[x, y]");
    return {xy[0], xy[1]};
}

Vec3 SettingCodec<Vec3>::Read(const nlohmann::json& value, SettingReader&) {
    const auto xyz = ReadNumbers<3>(value, "[x, y, z]");
    return {xyz[0], xyz[1], xyz[2]};
}

Color SettingCodec<Color>::Read(const nlohmann::json& value, SettingReader&) {
    constexpr std::string_view kWhat = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
    if (value.is_string()) return ReadHexColor(value.get_ref<const std::string&>(), value);
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) ThrowExpected(kWhat, value);
    // Alpha keeps its 1 when the list has three channels, so [1, 0.5, 0] is opaque.
    std::array<float, 4> rgba{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        rgba[i] = ReadFloatNumber(value[i], kWhat);
        // Out-of-range channels are refused, not clamped, and the message quotes the one channel
        // rather than the list.
        if (rgba[i] < 0.0f || rgba[i] > 1.0f)
            throw SettingError("colour channel " + value[i].dump() + " is outside 0 to 1");
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TemplateHandle SettingCodec<std::shared_ptr<const Template>>::Read(const nlohmann::json& value, SettingReader& reader) {
    // Null and an empty name both mean "no template" and give an empty handle; only other names
    // are looked up through the reader.
    if (value.is_null()) return {};
    if (!value.is_string()) ThrowExpected("a template name", value);
    const auto& name = value.get_ref<const std::string&>();
    return name.empty() ? TemplateHandle{} : reader.FindTemplate(name);
}

}  // namespace engine
