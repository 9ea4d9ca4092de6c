#include "game/GameApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameLibrary.h"

namespace game {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A frame that took longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float kLongestFrame = 0.25f;

int Fail(const std::string& message) {
    std::fprintf(stderr, "tiderun: %s\n", message.c_str());
    return 2;
}

// SDL set up once for the run, torn down on every way out.
struct SdlSession {
    bool ok = false;
    explicit SdlSession(bool headless) {
        if (headless) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (headless ? 0 : SDL_INIT_AUDIO)) == 0;
        if (ok) IMG_Init(IMG_INIT_PNG);
    }
    ~SdlSession() {
        IMG_Quit();
        SDL_Quit();
    }
};

// Developer keys until the menus exist: R plays the scene again, Esc quits, F11 toggles fullscreen.
void HandleKeys(const engine::Input& input, engine::Engine& engine, engine::Renderer& renderer, bool& running) {
    if (input.KeyPressed(engine::Key::Escape)) running = false;
    if (input.KeyPressed(engine::Key::F11)) renderer.ToggleFullscreen();
    if (input.KeyPressed(engine::Key::R)) engine.Scenes().LoadScene(engine.Scenes().ActiveSceneBuildIndex());
}

}  // namespace

int RunGame(const CommandLine& commandLine) {
    SdlSession sdl(commandLine.headless);
    if (!sdl.ok) return Fail(std::string("SDL could not start: ") + SDL_GetError());

    RegisterAllComponents(engine::ComponentRegistry::Global());
    std::vector<engine::BuildEntry> buildList;
    try {
        buildList = engine::LoadBuildList();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    const engine::BuildEntry* first = nullptr;
    for (const auto& entry : buildList)
        if (commandLine.scene ? entry.name == *commandLine.scene : entry.index == 0) first = &entry;
    if (!first) {
        return Fail(commandLine.scene ? "no scene called \"" + *commandLine.scene + "\" in the build list"
                                      : std::string("the build list has no scene at index 0"));
    }

    if (commandLine.seed) engine::Random::Seed(*commandLine.seed);
    engine::Engine engine;
    const auto storePath =
        commandLine.prefs ? std::filesystem::path(*commandLine.prefs) : engine::SettingsStore::DefaultPath();
    auto store = engine::SettingsStore::Open(storePath);
    engine.Provide<engine::SettingsStore>(store.get());

    engine::RendererOptions options;
    options.headless = commandLine.headless;
    options.vsync = !commandLine.headless;
    options.title = "Tiderun";
    options.contentDir = engine::DefaultContentRoot();
    std::string error;
    auto renderer = engine::Renderer::Create(options, error);
    if (!renderer) return Fail("no window: " + error);
    engine::Log("renderer: " + renderer->BackEndChoice());

    bool running = true;
    engine::Input input;
    engine::UiSystem ui(engine, input);
    engine::SdlInputSource sdlInput(
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ui.SetWindowSize(event.window.data1, event.window.data2);
        },
        renderer->Window());
    std::optional<engine::ScriptedInputSource> script;
    if (commandLine.input) {
        script = engine::ScriptedInputSource::Load(*commandLine.input);
        if (!script) return Fail("the input script " + *commandLine.input + " could not be read");
    }
    input.SetSource(script ? static_cast<engine::InputSource*>(&*script) : &sdlInput);
    const auto windowSize = renderer->WindowSize();
    ui.SetWindowSize(windowSize.x, windowSize.y);

    engine::PhysicsWorld physics;
    std::unique_ptr<engine::AudioSystem> audio;
    try {
        audio = std::make_unique<engine::AudioSystem>(engine, engine::DefaultContentRoot() / "sounds",
                                                      commandLine.headless);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    }
    // Input first: everything after it in a frame sees this frame's touches.
    engine.AddSubsystem(input);
    engine.Provide<engine::Input>(&input);
    engine.AddSubsystem(ui);
    engine.AddSubsystem(*audio);
    engine.AddSubsystem(physics);
    engine.Provide<engine::PhysicsWorld>(&physics);
    renderer->Install(engine);
    renderer->AddScreenLayer(ui);

    engine.Scenes().SetSource(std::make_shared<engine::JsonSceneSource>());
    engine.Scenes().SetBuildList(buildList);
    engine.Scenes().LoadScene(first->index);

    const long frameLimit = commandLine.frames.value_or(commandLine.headless ? 60 : -1);
    bool captured = false;
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; running && (frameLimit < 0 || frame < frameLimit); ++frame) {
        if (commandLine.screenshot && frame == frameLimit - 1) {
            renderer->CaptureNextFrame(*commandLine.screenshot, [](bool ok, const std::string& why) {
                if (!ok) engine::Log("The screenshot could not be saved: " + why);
            });
            captured = true;
        }
        float seconds = kHeadlessFrame;
        if (!commandLine.headless) {
            const auto now = std::chrono::steady_clock::now();
            seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            last = now;
        }
        engine.RunFrame(seconds);
        HandleKeys(input, engine, *renderer, running);
    }
    if (commandLine.screenshot && !captured) {
        renderer->CaptureNextFrame(*commandLine.screenshot);
        engine.RunFrame(0.0f);
    }

    engine.Scenes().CloseAll();
    renderer->RemoveScreenLayer(ui);
    renderer->Uninstall();
    return 0;
}

}  // namespace game
