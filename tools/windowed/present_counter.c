// Logs the time of every frame an SDL program shows (SDL_RenderPresent, SDL_GL_SwapWindow) to
// the file named by PRESENT_LOG, one line a frame, so the frame rate of any SDL game can be
// read off the same way. Build: cc -O2 -shared -fPIC -o present_counter.so present_counter.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void Mark(void) {
    if (!out) {
        const char* file = getenv("PRESENT_LOG");
        out = fopen(file ? file : "/dev/null", "w");
        if (!out) return;
        setvbuf(out, NULL, _IOLBF, 0);
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    fprintf(out, "%ld.%09ld\n", (long)now.tv_sec, now.tv_nsec);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    Mark();
    real(renderer);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    Mark();
    real(window);
}
