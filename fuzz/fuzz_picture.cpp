// SVG pictures, checked the way the renderer's picture cache checks them before SDL_image sees
// them: what they let through has a positive, finite size within every limit, and SDL_image
// rasterises it without leaking (it keeps its parse of a picture it reads as sizeless).

#include <cmath>
#include <cstdint>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

#include "FuzzSupport.h"
#include "engine/render/PictureLimits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(bytes), size);
    const engine::PictureLimits limits;
    engine::SvgFacts facts;
    if (!engine::SvgSourceProblem(source, facts, limits).empty()) return 0;
    const bool sized = std::isfinite(facts.width) && std::isfinite(facts.height) && facts.width > 0 && facts.height > 0;
    if (!sized) fuzz_support::Finding("a picture let through with no positive, finite size");
    if (facts.shapes > limits.shapes) fuzz_support::Finding("a picture let through past the shape limit");
    if (const auto aspect = engine::SvgDeclaredAspect(source); aspect && !(std::isfinite(*aspect) && *aspect > 0))
        fuzz_support::Finding("a declared aspect that is not positive and finite");
    // The raster check takes any size the cache may ask, however far off the picture's aspect.
    (void)engine::RasterSizeProblem(facts, facts.width * 4096.0, 4096.0, limits);
    // A few pixels high, so that the run spends its time on the parse rather than the raster.
    constexpr int kHeight = 4;
    if (!engine::RasterSizeProblem(facts, kHeight * facts.width / facts.height, kHeight, limits).empty()) return 0;
    if (SDL_RWops* data = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()))) {
        if (SDL_Surface* surface = IMG_LoadSizedSVG_RW(data, 0, kHeight)) SDL_FreeSurface(surface);
        SDL_RWclose(data);
    }
    return 0;
}
