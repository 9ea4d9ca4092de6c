#pragma once

namespace engine {

/// Makes the calling thread yield the processor to the game's own: raises its nice value by
/// `niceness` (at most to 19). Linux gives each thread a nice value of its own; where that is
/// not so, or the call fails, the thread keeps its priority. Never raises a priority.
void LowerThisThreadPriority(int niceness);

}  // namespace engine
