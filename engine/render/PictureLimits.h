#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What one picture may cost to rasterise. SDL_image's SVG rasteriser takes time in proportion
/// to the shapes and the pixels it is given, with no limit of its own, so a picture past any of
/// these is refused before it gets there. Each is far above what the game's own pictures need.
struct PictureLimits {
    std::uintmax_t bytes = 256 * 1024;
    std::size_t shapes = 2'000;
    std::size_t pathCommands = 20'000;
    std::int64_t pixels = std::int64_t{4096} * 4096;
};

/// The size an SVG's root tag gives the picture, in pixels.
struct SvgSize {
    double width = 0;
    double height = 0;
};

/// Reads the picture file at `file` into `source`, refusing one larger than `limits.bytes`
/// before reading it. Empty when read; else why not, for "(<problem>)" in a load message.
std::string ReadPictureFile(const std::filesystem::path& file, std::string& source, const PictureLimits& limits = {});

/// Checks an SVG's text before it is handed to the rasteriser: its size in bytes, its shapes
/// and path commands within `limits`, and a root <svg> that gives a viewBox or a width and a
/// height, every number of them positive and finite (0, a negative, NaN or infinity is refused)
/// and every length in px, pt, pc, mm, cm or in. Empty when it passes, with `size` set to the
/// declared size; else the problem, e.g. "it has 2001 shapes, more than the 2000 a picture may have".
std::string SvgSourceProblem(std::string_view source, SvgSize& size, const PictureLimits& limits = {});

/// Empty when a raster of `width` × `height` pixels is within `limits`; else the problem.
std::string RasterSizeProblem(std::int64_t width, std::int64_t height, const PictureLimits& limits = {});

/// The picture's aspect (width / height) as its root tag declares it, the way the rasteriser
/// reads it: width and height when both are plain lengths (no unit or px), else the viewBox
/// when neither is given. Nothing when the tag does not say plainly.
std::optional<float> SvgDeclaredAspect(std::string_view source);

}  // namespace engine
