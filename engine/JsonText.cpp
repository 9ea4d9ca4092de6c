#include "engine/JsonText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The parser counts bytes read; people count lines and columns.
TextPosition PositionOf(std::string_view text, std::size_t bytesRead) {
    TextPosition at;
    const std::size_t end = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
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

// The library's message leads with its own id ("[json.exception.parse_error.101] parse error at
// line 1, column 2: ") and the position; keep only the reason.
std::string ReasonOf(const std::string& what) {
    std::string reason = what;
    if (reason.starts_with("[json.exception.")) {
        const std::size_t close = reason.find("] ");
        if (close != std::string::npos) reason = reason.substr(close + 2);
    }
    if (reason.starts_with("parse error")) {
        const std::size_t colon = reason.find(": ");
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
    }
    return reason;
}

// The library's document builder, with the place of the first error kept and a ceiling on
// nesting. sax_parse calls these by name, so hiding the base's members is enough.
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit BoundedDomBuilder(Json& document) : json_sax_dom_parser(document, /*allow_exceptions=*/false) {}

    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool end_object() { return Leave() && json_sax_dom_parser::end_object(); }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_array() { return Leave() && json_sax_dom_parser::end_array(); }

    template <class Exception>
    bool parse_error(std::size_t bytesRead, const std::string& token, const Exception& failure) {
        if (!failed_) {
            failed_ = true;
            // A syntax error stops on the character at fault; a number too large is only known
            // once the whole number is read, so point at its first digit instead.
            constexpr int kNumberOverflow = 406;
            const bool wholeToken = failure.id == kNumberOverflow && token.size() < bytesRead;
            bytesRead_ = wholeToken ? bytesRead - token.size() + 1 : bytesRead;
            reason_ = ReasonOf(failure.what());
        }
        return json_sax_dom_parser::parse_error(bytesRead, token, failure);
    }

    bool TooDeep() const { return tooDeep_; }
    bool Failed() const { return failed_; }
    std::size_t BytesRead() const { return bytesRead_; }
    const std::string& Reason() const { return reason_; }

private:
    bool Enter() {
        if (++depth_ <= kDeepestJsonNesting) return true;
        tooDeep_ = true;
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    bool failed_ = false;
    std::size_t bytesRead_ = 0;
    std::string reason_;
};

}  // namespace

JsonParse ParseJsonText(std::string_view text) {
    JsonParse result;
    BoundedDomBuilder builder(result.document);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &builder);
    } catch (const Json::exception& failure) {
        // Not expected with exceptions turned off in the builder, but nothing from the library
        // may reach a loader.
        result.document = Json();
        result.error = "not valid JSON: " + ReasonOf(failure.what());
        return result;
    }
    if (parsed && !builder.Failed()) return result;
    result.document = Json();
    if (builder.TooDeep()) {
        result.error = "not valid JSON: nested deeper than " + std::to_string(kDeepestJsonNesting) + " levels";
        return result;
    }
    const TextPosition at = PositionOf(text, builder.BytesRead());
    result.error = "not valid JSON at line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                   ": " + builder.Reason();
    return result;
}

JsonParse ParseJsonFile(const std::filesystem::path& file) {
    const auto refuse = [](std::string why) {
        JsonParse result;
        result.error = std::move(why);
        return result;
    };
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(file, ignored);
    if (!std::filesystem::exists(status)) return refuse("no such file");
    if (!std::filesystem::is_regular_file(status)) return refuse("not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("cannot open the file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return refuse("cannot read the file");
    return ParseJsonText(text);
}

std::optional<std::int64_t> JsonWholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

std::optional<float> JsonFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

}  // namespace engine
