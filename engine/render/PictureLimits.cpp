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
#include <utility>
#include <vector>

namespace engine {
namespace {

// SDL_image's SVG reader (nanosvg) splits the text its own way, and keeps its parse when it
// reads the picture's size as 0 or less. The text is read here the same way, so that a width,
// height or viewBox checked here is the one it reads: a '<' opens an element and the first '>'
// after it closes it, whatever quotes stand between; the name runs to the first space; each
// attribute name runs to a space or '=', its value from the next quote to the same quote.

constexpr std::string_view kSpaces = " \t\n\v\f\r";
bool IsSpace(char c) { return kSpaces.find(c) != std::string_view::npos; }

// It reads attributes as a list of this many entries, two an attribute, three kept free.
constexpr std::size_t kMostAttributesRead = (256 - 3 + 1) / 2;

struct Attribute {
    std::string_view name;
    std::string_view value;
};

struct Element {
    std::string_view name;
    std::vector<Attribute> attributes;
    bool closesItself = false;  // "<defs />": it ends where it starts
};

void ReadAttributes(std::string_view text, Element& element) {
    std::vector<Attribute>& attributes = element.attributes;
    std::size_t at = 0;
    while (at < text.size() && attributes.size() < kMostAttributesRead) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size()) break;
        if (text[at] == '/') {
            element.closesItself = true;
            break;
        }
        const std::size_t name = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=') ++at;
        const std::size_t nameEnd = at;
        if (at < text.size()) ++at;
        while (at < text.size() && text[at] != '"' && text[at] != '\'') ++at;
        if (at >= text.size()) break;
        const char quote = text[at++];
        const std::size_t value = at;
        while (at < text.size() && text[at] != quote) ++at;
        attributes.push_back({text.substr(name, nameEnd - name), text.substr(value, at - value)});
        if (at < text.size()) ++at;
    }
}

bool IsGradient(std::string_view name) {
    return name == "linearGradient" || name == "radialGradient" || name == "stop";
}

// Every start element the rasteriser acts on, in order. End tags, comments and declarations are
// passed over, and so is everything but gradients inside <defs> (an <svg> there too).
std::vector<Element> StartElements(std::string_view source) {
    source = source.substr(0, source.find('\0'));  // it reads the text up to its first NUL
    std::vector<Element> elements;
    bool inDefs = false;
    for (std::size_t open = source.find('<'); open != std::string_view::npos;) {
        const std::size_t close = source.find('>', open + 1);
        if (close == std::string_view::npos) break;  // an element never closed is never read
        std::string_view inside = source.substr(open + 1, close - open - 1);
        open = source.find('<', close + 1);
        inside.remove_prefix(std::min(inside.find_first_not_of(kSpaces), inside.size()));
        const bool endTag = !inside.empty() && inside.front() == '/';
        if (endTag) inside.remove_prefix(1);
        if (inside.empty() || inside.front() == '?' || inside.front() == '!') continue;
        const std::size_t nameEnd = std::min(inside.find_first_of(kSpaces), inside.size());
        Element element{inside.substr(0, nameEnd), {}};
        if (!endTag) ReadAttributes(inside.substr(std::min(nameEnd + 1, inside.size())), element);
        const bool ends = endTag || element.closesItself;
        const bool isDefs = element.name == "defs";
        if (!endTag && (!inDefs || IsGradient(element.name))) {
            inDefs = inDefs || isDefs;
            elements.push_back(std::move(element));
        }
        if (ends && isDefs) inDefs = false;
    }
    return elements;
}

// The rasteriser reads numbers as floats: one past a float is infinite there.
bool FitsAFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A size the rasteriser reads as above 0: one below the smallest float is 0 there.
bool PositiveFloat(double value) {
    return FitsAFloat(value) && value >= static_cast<double>(std::numeric_limits<float>::min());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number written as the rasteriser reads one, at the start of `text`: a sign, digits, a
// fraction, an exponent; `rest` gets what follows. It copies at most 63 characters of a
// number, so a longer one is refused rather than read otherwise.
std::optional<double> NumberAt(std::string_view text, std::string_view& rest) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && IsDigit(text[at]); ++at) ++digits;
    if (digits == 0) return std::nullopt;
    if (at + 1 < text.size() && (text[at] == 'e' || text[at] == 'E') && text[at + 1] != 'm' && text[at + 1] != 'x') {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
        if (exponent >= text.size() || !IsDigit(text[exponent])) return std::nullopt;
        for (at = exponent; at < text.size() && IsDigit(text[at]); ++at) {}
    }
    if (at > 63) return std::nullopt;
    rest = text.substr(at);
    return std::strtod(std::string(text.substr(0, at)).c_str(), nullptr);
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

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A root width or height in pixels; else `problem` says why not.
std::optional<double> RootLength(std::string_view name, std::string_view value, std::string& problem) {
    std::string_view unit;
    const std::optional<double> number = NumberAt(value, unit);
    if (!number || !PositiveFloat(*number)) {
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

// The viewBox's width and height: four numbers apart by spaces, commas or '%'; else `problem`
// says why not.
std::optional<SvgFacts> ViewBoxSize(std::string_view value, std::string& problem) {
    double box[4] = {0, 0, 0, 0};
    std::string_view rest = value;
    bool read = true;
    for (int i = 0; i < 4 && read; ++i) {
        if (i > 0) {
            const std::size_t next = std::min(rest.find_first_not_of(" \t\n\v\f\r,%"), rest.size());
            read = next > 0;
            rest.remove_prefix(next);
        }
        const std::optional<double> number = read ? NumberAt(rest, rest) : std::nullopt;
        read = number && FitsAFloat(*number);
        if (read) box[i] = *number;
    }
    if (!read || !rest.empty() || !PositiveFloat(box[2]) || !PositiveFloat(box[3])) {
        problem = "its <svg> viewBox " + Quoted(value) + " is not four finite numbers with a positive size";
        return std::nullopt;
    }
    return SvgFacts{box[2], box[3]};
}

// The root's width, height and viewBox, each given once; else `problem` says why not.
struct RootSize {
    std::optional<std::string_view> width;
    std::optional<std::string_view> height;
    std::optional<std::string_view> viewBox;
};

std::optional<RootSize> RootSizeOf(const std::vector<Element>& elements, std::string& problem) {
    const auto roots =
        std::count_if(elements.begin(), elements.end(), [](const Element& e) { return e.name == "svg"; });
    if (roots != 1) {
        problem = roots == 0 ? "it has no <svg> element"
                             : "it has " + std::to_string(roots) + " <svg> elements, where a picture has one";
        return std::nullopt;
    }
    const Element& root =
        *std::find_if(elements.begin(), elements.end(), [](const Element& e) { return e.name == "svg"; });
    RootSize size;
    for (const Attribute& attribute : root.attributes)
        for (auto [name, field] :
             {std::pair{"width", &size.width}, std::pair{"height", &size.height}, std::pair{"viewBox", &size.viewBox}})
            if (attribute.name == name) {
                if (*field) {
                    problem = "its <svg> gives its " + std::string(name) + " twice";
                    return std::nullopt;
                }
                *field = attribute.value;
            }
    return size;
}

std::string DeclaredSizeProblem(const std::vector<Element>& elements, SvgFacts& size) {
    std::string problem;
    const std::optional<RootSize> root = RootSizeOf(elements, problem);
    if (!root) return problem;
    if (!root->viewBox && !(root->width && root->height))
        return "its root <svg> needs a viewBox or a width and a height";
    std::optional<SvgFacts> box;
    if (root->viewBox && !(box = ViewBoxSize(*root->viewBox, problem))) return problem;
    std::optional<double> pixelsWide;
    std::optional<double> pixelsHigh;
    if (root->width && !(pixelsWide = RootLength("width", *root->width, problem))) return problem;
    if (root->height && !(pixelsHigh = RootLength("height", *root->height, problem))) return problem;
    // A side left out is the viewBox's, as the rasteriser takes it.
    size.width = pixelsWide ? *pixelsWide : box->width;
    size.height = pixelsHigh ? *pixelsHigh : box->height;
    // The picture is drawn at its aspect, a float too.
    if (!PositiveFloat(size.width / size.height) || !PositiveFloat(size.height / size.width)) {
        char declared[64];
        std::snprintf(declared, sizeof declared, "%g x %g", size.width, size.height);
        return "its <svg> size " + std::string(declared) + " has no aspect a picture can be drawn at";
    }
    return {};
}

// Elements the rasteriser draws as shapes of their own.
bool IsShape(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kShapes{"path", "rect",     "circle", "ellipse",
                                                             "line", "polyline", "polygon"};
    return std::find(kShapes.begin(), kShapes.end(), name) != kShapes.end();
}

// Command letters in a path's "d"; no number holds one of them (an exponent is an 'e').
std::size_t CommandsOf(const Element& path) {
    static constexpr std::string_view kCommands = "MmLlHhVvCcSsQqTtAaZz";
    std::size_t commands = 0;
    for (const Attribute& attribute : path.attributes)
        if (attribute.name == "d")
            commands +=
                static_cast<std::size_t>(std::count_if(attribute.value.begin(), attribute.value.end(), [](char c) {
                    return kCommands.find(c) != std::string_view::npos;
                }));
    return commands;
}

// Attributes that name things rather than draw them: "#1e999a" or "a1e5" holds no number.
bool IsName(std::string_view attribute) {
    return attribute == "id" || attribute == "class" || attribute == "href" || attribute == "xlink:href" ||
           attribute.starts_with("xmlns");
}

// The first number in `value` past `largest` either way (or too long to be read as written), or
// nothing. Colours and references ("#1e999a", "url(#a1)") are passed over.
std::optional<std::string_view> NumberPast(std::string_view value, double largest) {
    for (std::size_t at = 0; at < value.size();) {
        if (value[at] == '#') {
            while (at < value.size() && (std::isalnum(static_cast<unsigned char>(value[at])) || value[at] == '#' ||
                                         value[at] == '_' || value[at] == '-'))
                ++at;
            continue;
        }
        std::string_view rest;
        const std::optional<double> number = NumberAt(value.substr(at), rest);
        const std::size_t length = value.size() - at - rest.size();
        if (!number) {
            // A run of digits too long to read is as bad as a huge one.
            std::size_t digits = at;
            while (digits < value.size() && (IsDigit(value[digits]) || value[digits] == '.')) ++digits;
            if (digits - at > 63) return value.substr(at, digits - at);
            ++at;
            continue;
        }
        if (!(std::fabs(*number) <= largest)) return value.substr(at, length);
        at += std::max<std::size_t>(length, 1);
    }
    return std::nullopt;
}

// The rasteriser fills a gradient of exactly one stop by reading a colour past that stop for
// each of its 256 shades: past the end of its memory (a crash, seen fuzzing). A stop belongs to
// the gradient element read last before it, as the rasteriser counts them.
std::string LoneStopProblem(const std::vector<Element>& elements) {
    std::vector<std::pair<std::string_view, int>> gradients;  // name, stops
    for (const Element& element : elements) {
        if (element.name == "linearGradient" || element.name == "radialGradient") {
            gradients.emplace_back(element.name, 0);
        } else if (element.name == "stop" && !gradients.empty()) {
            ++gradients.back().second;
        }
    }
    for (const auto& [name, stops] : gradients)
        if (stops == 1) return "its <" + std::string(name) + "> has a single stop, which the rasteriser cannot fill";
    return {};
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
    const std::vector<Element> elements = StartElements(source);
    facts.shapes = static_cast<std::size_t>(
        std::count_if(elements.begin(), elements.end(), [](const Element& e) { return IsShape(e.name); }));
    if (facts.shapes > limits.shapes)
        return "it has " + std::to_string(facts.shapes) + " shapes, more than the " + std::to_string(limits.shapes) +
               " a picture may have";
    std::size_t commands = 0;
    for (const Element& element : elements)
        if (element.name == "path") commands += CommandsOf(element);
    if (commands > limits.pathCommands)
        return "its paths have " + std::to_string(commands) + " commands, more than the " +
               std::to_string(limits.pathCommands) + " a picture may have";
    if (std::string problem = DeclaredSizeProblem(elements, facts); !problem.empty()) return problem;
    if (std::string problem = LoneStopProblem(elements); !problem.empty()) return problem;
    for (const Element& element : elements)
        for (const Attribute& attribute : element.attributes)
            if (!IsName(attribute.name))
                if (const auto number = NumberPast(attribute.value, limits.largestNumber)) {
                    char largest[32];
                    std::snprintf(largest, sizeof largest, "%.0f", limits.largestNumber);
                    return "its <" + std::string(element.name) + "> " + std::string(attribute.name) + " holds " +
                           std::string(number->substr(0, 40)) + ", past the " + largest +
                           " a picture's numbers may reach";
                }
    return {};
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
    std::string unused;
    const std::optional<RootSize> root = RootSizeOf(StartElements(source), unused);
    if (!root) return std::nullopt;
    // Plain lengths only: a unit's own rounding is left to the rasteriser.
    const auto plain = [](std::string_view value) -> std::optional<double> {
        std::string_view unit;
        const auto number = NumberAt(value, unit);
        if (!number || !PositiveFloat(*number) || (!unit.empty() && unit != "px")) return std::nullopt;
        return number;
    };
    if (root->width && root->height) {
        const auto wide = plain(*root->width);
        const auto high = plain(*root->height);
        if (!wide || !high) return std::nullopt;
        return static_cast<float>(*wide / *high);
    }
    if (root->width || root->height || !root->viewBox) return std::nullopt;
    const auto size = ViewBoxSize(*root->viewBox, unused);
    if (!size) return std::nullopt;
    return static_cast<float>(size->width / size->height);
}

}  // namespace engine
