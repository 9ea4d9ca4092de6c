// SVG pictures, checked the way the renderer's picture cache checks them before SDL_image sees
// them: what it lets through has a positive, finite size and stays within every limit.

#include <cmath>
#include <cstdint>
#include <string_view>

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
    return 0;
}
