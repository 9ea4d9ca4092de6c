// A scene file built and played for a few frames in the whole game, headless but drawing:
// every component's settings as the file gives them, the physics, the sound and the renderer.

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "game/Game.h"

namespace {

// About a tenth of a second: enough for every component to start and the physics to step.
constexpr int kFramesPlayed = 6;

std::filesystem::path root;
// Never taken apart: libFuzzer ends the process with exit(), and a game destroyed among the
// static destructors would outlive statics of the engine that its scenes still use.
game::Game* running = nullptr;

// The game's own build list, with the scene under test added at its end.
void WriteBuildList() {
    const std::string list = R"({"format": 1, "scenes": [
        {"index": 0, "name": "UnderWaterKingdomLevel1", "file": "scenes/underwater_level1.json"},
        {"index": 1, "name": "Fuzz", "file": "scenes/fuzz.json"}]})";
    fuzz_support::WriteFile(root / "scenes/build_list.json", reinterpret_cast<const std::uint8_t*>(list.data()),
                            list.size());
    const std::uint8_t empty[] = R"({"format": 1, "entities": []})";
    fuzz_support::WriteFile(root / "scenes/fuzz.json", empty, sizeof empty - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    root = fuzz_support::MirrorContent();
    WriteBuildList();
    game::Options options;
    options.headless = true;
    options.draw = true;
    options.contentRoot = root;
    options.storeFile = fuzz_support::ScratchFolder() / "store/settings.sqlite";
    options.screenshots = fuzz_support::ScratchFolder() / "screenshots";
    options.seed = 1;
    std::string error;
    // One game for the whole run, as a player's session holds one for many scenes.
    running = game::Game::Setup(options, error).release();
    if (!running) fuzz_support::Finding("the game could not start: " + error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz_support::WriteFile(root / "scenes/fuzz.json", bytes, size);
    engine::Engine& engine = running->Engine();
    engine.Scenes().CloseAll();
    engine.GetClock().timeScale = 1.0f;
    engine::Random::Seed(1);
    engine.Scenes().LoadScene("Fuzz");
    for (int frame = 0; frame < kFramesPlayed; ++frame) running->Frame(1.0f / 60.0f);
    return 0;
}
