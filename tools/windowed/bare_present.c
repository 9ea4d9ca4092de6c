/* The floor the windowed figures are read against: a window of the game's size on SDL's
 * software renderer that, each frame, clears, copies one window-sized texture and presents,
 * paced to 60 frames a second by sleeping until the next frame's time, as the game's frame
 * pacer does.
 *   bare_present [WIDTH HEIGHT]   (450 750 when not given)
 * Built by tools/windowed/compare.sh: cc -O2 bare_present.c $(sdl2-config --cflags --libs) */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int width = argc > 2 ? atoi(argv[1]) : 450;
    const int height = argc > 2 ? atoi(argv[2]) : 750;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return 2;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare present", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture* picture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height) : NULL;
    if (!picture) return 1;
    Uint32* pixels = malloc((size_t)width * (size_t)height * sizeof(Uint32));
    if (!pixels) return 1;
    for (size_t i = 0; i < (size_t)width * (size_t)height; ++i) pixels[i] = 0xFF000000u | (Uint32)(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, NULL, pixels, width * (int)sizeof(Uint32));
    free(pixels);
    const Uint64 rate = SDL_GetPerformanceFrequency();
    const Uint64 period = rate / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, NULL, NULL);
        SDL_RenderPresent(renderer);
        next += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
            SDL_Delay((Uint32)((next - now) * 1000 / rate));
        else
            next = now;
    }
}
