/*
 * Returns the compiled-in TIDERUN_VERSION as a view, without copying it.
 */
#include "game/Version.h"

namespace game {

std::string_view GameVersion() { return TIDERUN_VERSION; }

}  // namespace game
