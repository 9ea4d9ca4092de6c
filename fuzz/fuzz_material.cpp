// Material files, read the way the renderer's content reads them.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/Material.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

// Each input replaces the same scratch file. Loading it may succeed or fail, but a failure must
// set an error that starts with the name given to Load; rfind from position 0 tests only that
// prefix.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto file = fuzz_support::ScratchFolder() / "materials/fuzz.json";
    fuzz_support::WriteFile(file, bytes, size);
    std::string error;
    const auto material = engine::Material::Load(file, "materials/fuzz.json", error);
    if (!material && error.rfind("materials/fuzz.json: ", 0) != 0) fuzz_support::Finding("an error that names no file");
    return 0;
}
