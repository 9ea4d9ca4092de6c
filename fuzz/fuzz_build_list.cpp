// Build list files, in a content folder of their own that holds one scene file.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/SceneSource.h"
#include "engine/scene/BuildList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    const std::uint8_t scene[] = "{}";
    // The size leaves out the literal's closing zero, so the file holds just the two braces.
    fuzz_support::WriteFile(fuzz_support::ScratchFolder() / "content/scenes/level1.json", scene, sizeof scene - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto root = fuzz_support::ScratchFolder() / "content";
    fuzz_support::WriteFile(root / engine::kBuildListFile, bytes, size);
    try {
        // Loading may succeed or throw SceneLoadError, whose message must start with the list's
        // path. An exception of another type is not caught here and ends the run.
        engine::LoadBuildList(root);
    } catch (const engine::SceneLoadError& failure) {
        if (std::string_view(failure.what()).rfind("content/scenes/build_list.json: ", 0) != 0)
            fuzz_support::Finding("an error that names no file");
    }
    return 0;
}
