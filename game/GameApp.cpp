#include "game/GameApp.h"

#include "engine/Engine.h"
#include "engine/Random.h"

namespace game {

int RunGame(const CommandLine& commandLine) {
    if (commandLine.seed) engine::Random::Seed(*commandLine.seed);
    engine::Engine engine;
    engine.Scenes().CreateScene("Empty");
    // Headless runs step at a steady 60 frames a second so that they repeat exactly.
    const long frames = commandLine.frames.value_or(commandLine.headless ? 60 : 0);
    for (long i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
    return 0;
}

}  // namespace game
