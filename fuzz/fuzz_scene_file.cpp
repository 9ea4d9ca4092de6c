// Scene files, read through the scene source the game uses, with the game's components and
// beside the game's own templates, sprites and sounds.

#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/SceneSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/GameLibrary.h"

namespace {

std::filesystem::path root;
std::unique_ptr<engine::ComponentRegistry> registry;
std::unique_ptr<engine::JsonSceneSource> source;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    registry = game::MakeGameRegistry();
    root = fuzz_support::MirrorContent();
    // One source for the whole run: the game's templates are read once and shared, as in a game.
    source = std::make_unique<engine::JsonSceneSource>(root, *registry);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz_support::WriteFile(root / "scenes/fuzz.json", bytes, size);
    try {
        source->Read({0, "Fuzz", "scenes/fuzz.json"}, [](float fraction) {
            if (!(fraction >= 0.0f && fraction <= 1.0f)) fuzz_support::Finding("progress outside 0 to 1");
        });
    } catch (const engine::SceneLoadError& failure) {
        if (std::string_view(failure.what()).find("content/") != 0)
            fuzz_support::Finding("an error that names no file");
    }
    return 0;
}
