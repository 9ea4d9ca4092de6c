// Particle effect files, read the way the renderer's content reads them.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/ParticleEffectData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

// The bytes go through a real file because Load takes a path. A refused effect is a normal result
// as long as its error begins with the given name; an empty error counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto file = fuzz_support::ScratchFolder() / "effects/fuzz.json";
    fuzz_support::WriteFile(file, bytes, size);
    std::string error;
    const auto effect = engine::ParticleEffectData::Load(file, "effects/fuzz.json", error);
    if (!effect && error.rfind("effects/fuzz.json: ", 0) != 0) fuzz_support::Finding("an error that names no file");
    return 0;
}
