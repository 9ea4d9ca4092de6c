/*
 * Turns the program's arguments into a CommandLine, or into nothing plus a one-line reason in
 * `error`. One pass from left to right fills a local result and stops at the first argument it
 * can't accept; rules that involve two options wait until the pass is over, so the order of the
 * flags doesn't matter. Numbers go through two templates, one that classifies the text and one
 * that words the error. Nothing here acts on an option, opens a file or prints.
 */
#include "game/CommandLine.h"

#include <charconv>
#include <limits>
#include <utility>

namespace game {
namespace {

enum class NumberText { Fits, TooLarge, NotANumber };

// A whole number of digits that only overflows `Number` is told apart from text that is no
// number at all, so the player hears that the number is too large rather than malformed.
template <class Number>
NumberText ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    // from_chars takes no leading spaces or plus sign, and a minus only for signed types. It stops
    // at the first character that doesn't belong, so "12abc" leaves `ptr` at the "a" and fails the
    // next test. An overflowing number still has all its digits consumed.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ptr != end) return NumberText::NotANumber;
    // A negative number below the range of a signed type is reported as malformed, since "up to"
    // would be the wrong hint. The text can't be empty here: overflow needs digits.
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? NumberText::NotANumber : NumberText::TooLarge;
    // Empty text gets this far, because `ptr` equals `end` at once; its invalid_argument makes it
    // NotANumber.
    return ec == std::errc() ? NumberText::Fits : NumberText::NotANumber;
}

// Reads `text` as a whole number from 0 to what `Number` holds; on a bad one sets `error`.
template <class Number>
std::optional<Number> ParseCount(const char* flag, const std::string& text, std::string& error) {
    Number number = 0;
    const NumberText read = ParseNumber(text, number);
    // For a 64-bit unsigned count, "18446744073709551615" fits and "18446744073709551616" lands
    // here.
    if (read == NumberText::TooLarge) {
        error = std::string(flag) + " takes a whole number up to " +
                std::to_string(std::numeric_limits<Number>::max()) + ", not \"" + text + "\"";
        return std::nullopt;
    }
    // "-5" parses well as a long and is turned down by the sign check; for an unsigned type it is
    // already NotANumber. cmp_less compares correctly for both kinds.
    if (read == NumberText::NotANumber || std::cmp_less(number, 0)) {
        error = std::string(flag) + " takes a whole number >= 0, not \"" + text + "\"";
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string Usage() {
    return "usage: tiderun [options]\n"
           "  --headless          run with no window and no sound device\n"
           "  --frames N          stop after N frames (N >= 0)\n"
           "  --scene NAME        open the scene NAME of the build list instead of the first one\n"
           "  --seed N            seed the random numbers\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --prefs PATH        keep saved progress in the file PATH\n"
           "  --input FILE        play a recorded input script (JSON)\n"
           "  --record FILE       write the run's input as a script that --input plays again\n"
           "  --content DIR       read the game's scenes, sprites and sounds from DIR\n"
           "  --no-draw           with --headless: run the game without drawing it (bots, tests, replays)\n"
           "  --renderer KIND     auto (the default), gpu or software\n"
           "  --verbose           show the engine's info and debug lines as well as warnings\n"
           "  --version           show the game's version\n"
           "  --help              show this text\n";
}

// A repeated option overwrites the earlier one, so the last wins. Help and version only set a
// flag: a bad argument after them still fails the whole parse. `error` is left alone on success.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances `i` past the value so the loop doesn't read it as an option; `arg` still refers
        // to the flag. The next argument is taken whatever it looks like, even if it begins with
        // dashes. The pointer leads into `args`.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--no-draw") {
            line.noDraw = true;
        } else if (arg == "--renderer") {
            const std::string* v = value("--renderer");
            if (!v) return std::nullopt;
            if (*v == "auto") {
                line.renderer = engine::RendererChoice::Auto;
            } else if (*v == "gpu") {
                line.renderer = engine::RendererChoice::Gpu;
            } else if (*v == "software") {
                line.renderer = engine::RendererChoice::Software;
            } else {
                error = "--renderer takes auto, gpu or software, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--verbose") {
            line.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            line.frames = ParseCount<long>("--frames", *v, error);
            // Tests whether a number was read, not its value: "--frames 0" passes.
            if (!line.frames) return std::nullopt;
        } else if (arg == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            line.seed = ParseCount<std::uint64_t>("--seed", *v, error);
            if (!line.seed) return std::nullopt;
        } else if (arg == "--scene" || arg == "--screenshot" || arg == "--prefs" || arg == "--input" ||
                   arg == "--record" || arg == "--content") {
            const std::string* v = value(arg.c_str());
            if (!v) return std::nullopt;
            if (arg == "--scene") line.scene = *v;
            if (arg == "--screenshot") line.screenshot = *v;
            if (arg == "--prefs" && v->empty()) {
                // An empty name would keep progress in a temporary database that vanishes at exit.
                error = "--prefs needs a file to keep saved progress in, not an empty path";
                return std::nullopt;
            }
            if (arg == "--prefs") line.prefs = *v;
            if (arg == "--input") line.input = *v;
            if (arg == "--record") line.record = *v;
            if (arg == "--content") line.content = *v;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Only a headless game can leave drawing out, and a frame not drawn cannot be saved.
    if (line.noDraw && !line.headless) {
        error = "--no-draw needs --headless: a game with a window always draws";
        return std::nullopt;
    }
    if (line.noDraw && line.screenshot) {
        error = "--screenshot needs drawing: leave out --no-draw";
        return std::nullopt;
    }
    // The texts are compared only when both options were given.
    if (line.record && line.input && *line.record == *line.input) {
        error = "--record would write over the script --input plays: give it another file";
        return std::nullopt;
    }
    return line;
}

}  // namespace game
