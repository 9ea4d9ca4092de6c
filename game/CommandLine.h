#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RendererOptions.h"

namespace game {

/// What the tiderun command line asked for.
struct CommandLine {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> screenshot;  // PNG written after the last frame
    std::optional<std::string> prefs;       // settings store file
    std::optional<std::string> input;       // scripted input (JSON) for headless runs
    std::optional<std::string> record;      // where the run's input is written as an input script
    std::optional<std::string> content;     // the content folder, instead of the one found beside the game
    bool verbose = false;                   // show the engine's info and debug lines too
    bool noDraw = false;                    // headless without drawing: the simulation alone
    engine::RendererChoice renderer = engine::RendererChoice::Auto;
    bool help = false;
    bool version = false;                   // print the version and stop
};

/// Parses the arguments after the program name. On a bad argument returns nothing and sets
/// `error` to a one-line reason.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The usage text printed for --help and after a bad argument.
std::string Usage();

}  // namespace game
