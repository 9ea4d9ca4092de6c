/*
 * Turns the command line into an exit code: a parse failure prints the error and the usage to
 * stderr and gives 2, help and then version answer on stdout with 0, and otherwise the game's own
 * result is returned.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/CommandLine.h"
#include "game/GameApp.h"
#include "game/Version.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto commandLine = game::ParseCommandLine(args, error);
    if (!commandLine) {
        std::fprintf(stderr, "tiderun: %s\n%s", error.c_str(), game::Usage().c_str());
        return 2;
    }
    if (commandLine->help) {
        std::fputs(game::Usage().c_str(), stdout);
        return 0;
    }
    if (commandLine->version) {
        std::printf("tiderun %.*s\n", static_cast<int>(game::GameVersion().size()), game::GameVersion().data());
        return 0;
    }
    return game::RunGame(*commandLine);
}
