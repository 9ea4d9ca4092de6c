#include "engine/render/PictureLimits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// The root tag's text, up to its closing '>'.
std::string_view RootTag(std::string_view source) {
    const std::size_t open = source.find("<svg");
    if (open == std::string_view::npos) return {};
    const std::size_t close = source.find('>', open);
    return source.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
}

// The value of attribute `name` in `text` from `from` on, or nothing; `at` is left where it stood.
std::optional<std::string_view> AttributeAt(std::string_view text, std::string_view name, std::size_t& at) {
    for (; (at = text.find(name, at)) != std::string_view::npos; ++at) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
        const std::size_t quote = at + name.size();
        if (quote + 1 >= text.size() || text[quote] != '=' || (text[quote + 1] != '"' && text[quote + 1] != '\''))
            continue;
        const std::size_t end = text.find(text[quote + 1], quote + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return text.substr(quote + 2, end - quote - 2);
    }
    return std::nullopt;
}

std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    return AttributeAt(tag, name, at);
}

// A length in user units ("600" or "600px"); nothing for other units or no number.
std::optional<float> PlainLength(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str() || !(value > 0.0f) || !std::isfinite(value)) return std::nullopt;
    const std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

// Pixels per unit, as the rasteriser counts them at 96 dots an inch.
std::optional<double> PixelsPer(std::string_view unit) {
    static constexpr std::array<std::pair<std::string_view, double>, 7> kUnits{{{"", 1.0},
                                                                                {"px", 1.0},
                                                                                {"pt", 96.0 / 72.0},
                                                                                {"pc", 16.0},
                                                                                {"mm", 96.0 / 25.4},
                                                                                {"cm", 96.0 / 2.54},
                                                                                {"in", 96.0}}};
    for (const auto& [name, pixels] : kUnits)
        if (unit == name) return pixels;
    return std::nullopt;
}

// The rasteriser reads numbers as floats: one past a float is infinite there.
bool FitsAFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A positive number that fits a float, at the start of `text` (after spaces); `rest` gets what follows.
std::optional<double> PositiveNumber(std::string_view text, std::string_view& rest) {
    const std::string copy(text);
    const char* start = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !FitsAFloat(value) || !(value > 0.0)) return std::nullopt;
    rest = text.substr(static_cast<std::size_t>(end - start));
    return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A root width or height in pixels; else `problem` says why not.
std::optional<double> RootLength(std::string_view name, std::string_view value, std::string& problem) {
    std::string_view unit;
    const std::optional<double> number = PositiveNumber(value, unit);
    if (!number) {
        problem = "its <svg> " + std::string(name) + " " + Quoted(value) + " is not a positive, finite size";
        return std::nullopt;
    }
    const std::optional<double> pixels = PixelsPer(unit);
    if (!pixels) {
        problem =
            "its <svg> " + std::string(name) + " " + Quoted(value) + " is not a length in px, pt, pc, mm, cm or in";
        return std::nullopt;
    }
    return *number * *pixels;
}

// The viewBox's width and height; else `problem` says why not.
std::optional<SvgFacts> ViewBoxSize(std::string_view value, std::string& problem) {
    const std::string copy(value);
    double box[4] = {0, 0, 0, 0};
    const bool read =
        std::sscanf(copy.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &box[0], &box[1], &box[2], &box[3]) == 4;
    const bool finite = std::all_of(std::begin(box), std::end(box), FitsAFloat);
    if (!read || !finite || !(box[2] > 0.0) || !(box[3] > 0.0)) {
        problem = "its <svg> viewBox " + Quoted(value) + " is not four finite numbers with a positive size";
        return std::nullopt;
    }
    return SvgFacts{box[2], box[3]};
}

std::string DeclaredSizeProblem(std::string_view source, SvgFacts& size) {
    const std::string_view tag = RootTag(source);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    const auto viewBox = Attribute(tag, "viewBox");
    if (!viewBox && !(width && height)) return "its root <svg> needs a viewBox or a width and a height";
    std::string problem;
    std::optional<SvgFacts> box;
    if (viewBox && !(box = ViewBoxSize(*viewBox, problem))) return problem;
    std::optional<double> pixelsWide;
    std::optional<double> pixelsHigh;
    if (width && !(pixelsWide = RootLength("width", *width, problem))) return problem;
    if (height && !(pixelsHigh = RootLength("height", *height, problem))) return problem;
    // A side left out follows the viewBox's aspect.
    size.width = pixelsWide ? *pixelsWide : pixelsHigh ? *pixelsHigh * box->width / box->height : box->width;
    size.height = pixelsHigh ? *pixelsHigh : pixelsWide ? *pixelsWide * box->height / box->width : box->height;
    return {};
}

bool EndsTagName(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '>'; }

// Elements the rasteriser draws as shapes of their own.
std::size_t CountShapes(std::string_view source) {
    static constexpr std::array<std::string_view, 7> kShapes{"path", "rect",     "circle", "ellipse",
                                                             "line", "polyline", "polygon"};
    std::size_t shapes = 0;
    for (std::size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1))
        for (std::string_view shape : kShapes) {
            const std::size_t end = at + 1 + shape.size();
            if (end < source.size() && source.substr(at + 1, shape.size()) == shape && EndsTagName(source[end])) {
                ++shapes;
                break;
            }
        }
    return shapes;
}

// Command letters in every path's "d"; no number holds one of them (an exponent is an 'e').
std::size_t CountPathCommands(std::string_view source) {
    static constexpr std::string_view kCommands = "MmLlHhVvCcSsQqTtAaZz";
    std::size_t commands = 0;
    std::size_t at = 0;
    while (const auto data = AttributeAt(source, "d", at)) {
        commands += static_cast<std::size_t>(std::count_if(
            data->begin(), data->end(), [](char c) { return kCommands.find(c) != std::string_view::npos; }));
        at += data->size() + 1;
    }
    return commands;
}

}  // namespace

std::string ReadPictureFile(const std::filesystem::path& file, std::string& source, const PictureLimits& limits) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error) return "cannot read the file (" + error.message() + ")";
    if (bytes > limits.bytes)
        return "it is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(limits.bytes) +
               " a picture may be";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open the file";
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read the file";
    return {};
}

std::string SvgSourceProblem(std::string_view source, SvgFacts& facts, const PictureLimits& limits) {
    if (source.size() > limits.bytes)
        return "it is " + std::to_string(source.size()) + " bytes, more than the " + std::to_string(limits.bytes) +
               " a picture may be";
    facts.shapes = CountShapes(source);
    if (facts.shapes > limits.shapes)
        return "it has " + std::to_string(facts.shapes) + " shapes, more than the " + std::to_string(limits.shapes) +
               " a picture may have";
    if (const std::size_t commands = CountPathCommands(source); commands > limits.pathCommands)
        return "its paths have " + std::to_string(commands) + " commands, more than the " +
               std::to_string(limits.pathCommands) + " a picture may have";
    return DeclaredSizeProblem(source, facts);
}

std::string RasterSizeProblem(const SvgFacts& picture, double width, double height, const PictureLimits& limits) {
    width = std::ceil(width);
    height = std::ceil(height);
    const double pixels = width * height;
    char size[96];
    std::snprintf(size, sizeof size, "%.0f x %.0f", width, height);
    if (pixels > static_cast<double>(limits.pixels))
        return "a raster of " + std::string(size) + " pixels, more than the " + std::to_string(limits.pixels) +
               " a picture may have";
    if (static_cast<double>(picture.shapes) * pixels > limits.shapePixels) {
        char most[32];
        std::snprintf(most, sizeof most, "%.0f", limits.shapePixels);
        return std::to_string(picture.shapes) + " shapes over a raster of " + size + " pixels, more than the " + most +
               " shape pixels a picture may take";
    }
    return {};
}

std::optional<float> SvgDeclaredAspect(std::string_view source) {
    const std::string_view tag = RootTag(source);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    if (width && height) {
        const auto wide = PlainLength(*width);
        const auto high = PlainLength(*height);
        if (wide && high) return *wide / *high;
        return std::nullopt;
    }
    if (width || height) return std::nullopt;
    std::string unused;
    const auto box = Attribute(tag, "viewBox");
    const auto size = box ? ViewBoxSize(*box, unused) : std::nullopt;
    if (!size) return std::nullopt;
    return static_cast<float>(size->width / size->height);
}

}  // namespace engine
