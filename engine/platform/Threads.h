#pragma once

namespace engine {

/// Whether this build can start threads of its own. The browser build has none (a static host
/// serves it without the headers shared memory needs), so the work done on workers elsewhere
/// (reading a scene in the background, rendering sound clips ahead) is done on the game's
/// thread between frames there.
inline constexpr bool kWorkerThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

}  // namespace engine
