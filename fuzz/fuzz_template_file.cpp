// Template files, read through a template library beside the game's own templates, which a
// template may copy or name in its settings.

#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/SceneSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/GameLibrary.h"

namespace {

std::filesystem::path root;
std::unique_ptr<engine::ComponentRegistry> registry;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    registry = game::MakeGameRegistry();
    root = fuzz_support::MirrorContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz_support::WriteFile(root / "templates/FuzzTemplate.json", bytes, size);
    // A library of its own each time: a cached template would hide the new bytes.
    engine::TemplateLibrary library(root, *registry);
    try {
        library.Get("FuzzTemplate");
    } catch (const engine::SceneLoadError& failure) {
        if (std::string_view(failure.what()).find("content/") != 0)
            fuzz_support::Finding("an error that names no file");
    }
    return 0;
}
