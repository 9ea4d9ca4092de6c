#pragma once

#include <string>
#include <vector>

namespace bench {

/// Prints, for every scene of the build list: the CPU of a drawn frame in its first seconds
/// (a level's play, before a character left without input is caught) on the software
/// renderer and on the GPU renderer (where one can be made: a display with OpenGL), the world
/// quads drawn, and how many times real time the scene runs without drawing; the busiest
/// scene (the most frame CPU); and the cold start of the game binary to its first frame shown, with an empty and a
/// filled raster cache. Medians of five. `args`: "--quick" for one short round (CI's smoke run).
/// Returns the process exit code.
int RunFrameReport(const std::vector<std::string>& args);

}  // namespace bench
