// A ghost file of any bytes: read, and when it is a ghost, played back over its whole length
// and written again, which must read back as the same ghost.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "world/ghost/GhostPath.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string error;
    const auto path = game::GhostPath::Decode(fuzz_support::AsText(bytes, size), "FuzzLevel", error);
    if (!path) {
        if (error.empty()) fuzz_support::Finding("a rejected ghost without a reason");
        return 0;
    }
    const double length = static_cast<double>(path->samples.size()) * game::GhostPath::kSampleSeconds;
    for (double seconds = 0.0; seconds <= length; seconds += length / 50.0 + 0.01) {
        const auto sample = path->At(seconds);
        if (!sample) continue;
        if (!std::isfinite(sample->x + sample->y + sample->angle)) fuzz_support::Finding("a ghost off the level");
        if (sample->look >= path->looks.size()) fuzz_support::Finding("a ghost in a look it lacks");
    }
    const std::string again = path->Encode();
    const auto reread = game::GhostPath::Decode(again, "FuzzLevel", error);
    if (!reread || reread->Encode() != again) fuzz_support::Finding("a ghost that does not read back as written");
    return 0;
}
