#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What one picture may cost to rasterise. SDL_image's SVG rasteriser has no limit of its own
/// and takes time in proportion to its shapes times the pixels each covers (about 2 ns for each
/// on this machine), so a picture past any of these is refused before it gets there. The
/// game's own pictures are at most 21 KB, 155 shapes and 1,651 path commands, 720 x 1200 pixels
/// at their own size: each limit is well above that.
struct PictureLimits {
    std::uintmax_t bytes = 256 * 1024;
    std::size_t shapes = 2'000;
    std::size_t pathCommands = 20'000;
    std::int64_t pixels = std::int64_t{4096} * 4096;
    /// Shapes times raster pixels, as if every shape covered the whole picture: a few seconds
    /// at the most.
    double shapePixels = 2e9;
    /// The largest number, either way, in what the picture draws: the rasteriser crashes on a
    /// coordinate past a float. The game's own reach 1,287.
    double largestNumber = 1e6;
};

/// What an SVG's text says of its cost: the size its root tag gives it, in pixels, and its shapes.
struct SvgFacts {
    double width = 0;
    double height = 0;
    std::size_t shapes = 0;
};

/// Reads the picture file at `file` into `source`, refusing one larger than `limits.bytes`
/// before reading it. Empty when read; else why not, for "(<problem>)" in a load message.
std::string ReadPictureFile(const std::filesystem::path& file, std::string& source, const PictureLimits& limits = {});

/// Checks an SVG's text before it is handed to the rasteriser: its size in bytes, its shapes,
/// path commands and every number it draws with within `limits`, and a root <svg> that gives a viewBox or a width and a
/// height, every number of them positive and within a float (0, a negative, NaN or infinity is
/// refused)
/// and every length in px, pt, pc, mm, cm or in. Empty when it passes, with `size` set to the
/// declared size and shapes; else the problem, e.g. "it has 2001 shapes, more than the 2000 a
/// picture may have".
std::string SvgSourceProblem(std::string_view source, SvgFacts& facts, const PictureLimits& limits = {});

/// Empty when a raster of `picture` at `width` × `height` pixels (each rounded up) is within
/// `limits`, its pixels and its shapes over them; else the problem.
std::string RasterSizeProblem(const SvgFacts& picture, double width, double height, const PictureLimits& limits = {});

/// The picture's aspect (width / height) as its root tag declares it, the way the rasteriser
/// reads it: width and height when both are plain lengths (no unit or px), else the viewBox
/// when neither is given. Nothing when the tag does not say plainly.
std::optional<float> SvgDeclaredAspect(std::string_view source);

}  // namespace engine
