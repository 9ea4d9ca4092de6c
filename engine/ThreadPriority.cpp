/*
 * Adds to the nice value of the calling thread alone, on Linux; elsewhere it does nothing.
 */
#include "engine/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

void LowerThisThreadPriority(int niceness) {
    if (niceness <= 0) return;
#ifdef __linux__
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // -1 is a valid nice value as well as getpriority's failure result, so only errno tells them
    // apart.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(now + niceness, 19));
#endif
}

}  // namespace engine
