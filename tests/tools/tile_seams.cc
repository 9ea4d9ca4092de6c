// Measures the seams between background tiles as the game rasterises them:
//
//     tile_seams CONTENT_FOLDER HEIGHT LEFT.svg RIGHT.svg [LEFT.svg RIGHT.svg ...]
//
// For each pair (LEFT drawn with RIGHT just after it) prints one line: the pair and how much the
// last pixel column of LEFT differs from the first of RIGHT, rasterised HEIGHT pixels tall, as
// the mean over the rows of the largest colour difference (0 to 255, each colour weighed by its
// coverage), and the worst run of rows. tools/levels check reads these lines.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Surface {
    SDL_Surface* raw = nullptr;
    ~Surface() {
        if (raw) SDL_FreeSurface(raw);
    }
};

bool Rasterise(const std::filesystem::path& file, int height, Surface& out) {
    std::ifstream in(file, std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    if (!rw) return false;
    Surface loaded;
    loaded.raw = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    if (!loaded.raw) return false;
    out.raw = SDL_ConvertSurfaceFormat(loaded.raw, SDL_PIXELFORMAT_ARGB8888, 0);
    return out.raw != nullptr;
}

// The pixel at (x, y) with its colour multiplied by its coverage.
void Premultiplied(const SDL_Surface* s, int x, int y, int rgb[3]) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const Uint32 p = row[x];
    const int a = static_cast<int>(p >> 24);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<int>((p >> (16 - 8 * c)) & 0xff) * a / 255;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        std::fprintf(stderr, "usage: tile_seams CONTENT_FOLDER HEIGHT LEFT.svg RIGHT.svg [...]\n");
        return 2;
    }
    const std::filesystem::path content = argv[1];
    const int height = std::atoi(argv[2]);
    if (height < 8 || height > 4096) {
        std::fprintf(stderr, "tile_seams: a height of 8 to 4096 pixels, not %s\n", argv[2]);
        return 2;
    }
    for (int i = 3; i + 1 < argc; i += 2) {
        Surface left, right;
        if (!Rasterise(content / argv[i], height, left) || !Rasterise(content / argv[i + 1], height, right)) {
            std::fprintf(stderr, "tile_seams: cannot rasterise %s or %s: %s\n", argv[i], argv[i + 1], IMG_GetError());
            return 1;
        }
        const int rows = std::min(left.raw->h, right.raw->h);
        double total = 0.0;
        int worst = 0;
        for (int y = 0; y < rows; ++y) {
            int a[3], b[3];
            Premultiplied(left.raw, left.raw->w - 1, y, a);
            Premultiplied(right.raw, 0, y, b);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
            total += d;
            worst = std::max(worst, d);
        }
        std::printf("%s %s %.2f %d\n", argv[i], argv[i + 1], rows > 0 ? total / rows : 0.0, worst);
    }
    return 0;
}
