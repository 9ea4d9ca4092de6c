#include "game/Game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameLibrary.h"
#include "game/GamePaths.h"
#include "menus/DesktopKeys.h"
#include "screenshots/ScreenshotFolder.h"

namespace game {
namespace {

// A player who leaves the window or sends the game to the background is not playing: two hearts
// were once lost to a creature while the window was minimised.
bool GoesOutOfSight(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    const auto what = event.window.event;
    return what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_HIDDEN || what == SDL_WINDOWEVENT_MINIMIZED;
}

}  // namespace

// The SDL subsystems this game uses, started for as long as it lives; several games may live
// one after another in one process (the tests make many).
struct Game::SdlSession {
    Uint32 systems = 0;
    bool images = false;

    SdlSession(bool headless, bool draw) {
        if (headless) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        // Sound is not started here: the sound service starts it, and plays silently when it fails.
        const Uint32 wanted = draw ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
        if (wanted != 0 && SDL_InitSubSystem(wanted) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
        systems = wanted;
        if (draw) images = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    }
    ~SdlSession() {
        if (images) IMG_Quit();
        if (systems != 0) SDL_QuitSubSystem(systems);
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

std::unique_ptr<Game> Game::Setup(const Options& options, std::string& error) {
    std::unique_ptr<Game> game(new Game(options));
    try {
        game->SetupOrThrow(options);
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    return game;
}

Game::Game(const Options& options) : headless_(options.headless), draw_(options.draw || !options.headless) {}

Game::~Game() { Shutdown(); }

void Game::SetupOrThrow(const Options& options) {
    contentRoot_ = options.contentRoot;
    if (contentRoot_.empty()) {
        std::string why;
        const auto found = FindContentRoot(why);
        if (!found) throw std::runtime_error(why);
        contentRoot_ = *found;
    } else if (std::error_code ignored; !std::filesystem::is_directory(contentRoot_, ignored)) {
        throw std::runtime_error("no content folder at " + contentRoot_.string());
    }
    engine::LogInfo("content from " + contentRoot_.string());
    registry_ = MakeGameRegistry();
    buildList_ = engine::LoadBuildList(contentRoot_);
    if (options.seed) engine::Random::Seed(*options.seed);

    sdl_ = std::make_unique<SdlSession>(headless_, draw_);
    const std::filesystem::path storeFile = options.storeFile.empty() ? PrefsPath({}) : options.storeFile;
    engine::LogInfo("settings in " + storeFile.string());
    store_ = engine::SettingsStore::Open(storeFile);
    screenshots_ = std::make_unique<ScreenshotFolder>(
        options.screenshots.empty() ? storeFile.parent_path() / "screenshots" : options.screenshots);
    if (draw_) {
        engine::RendererOptions renderOptions;
        renderOptions.headless = headless_;
        renderOptions.vsync = !headless_;
        renderOptions.windowWidth = options.windowWidth;
        renderOptions.windowHeight = options.windowHeight;
        renderOptions.highDpi = options.highDpi;
        renderOptions.title = "Tiderun";
        renderOptions.contentDir = contentRoot_;
        renderOptions.choice = options.renderer;
        renderOptions.rasterFolder = options.rasterFolder;
        std::string why;
        renderer_ = engine::Renderer::Create(renderOptions, why);
        if (!renderer_) throw std::runtime_error("no window: " + why);
        engine::LogInfo("renderer: " + renderer_->BackEndChoice());
    }
    content_ = std::make_unique<engine::RenderContent>(contentRoot_);
    animations_ = std::make_unique<engine::AnimationControllerLibrary>(contentRoot_);
    physics_ = std::make_unique<engine::PhysicsWorld>();
    if (options.inputScript) {
        auto script = engine::ScriptedInputSource::Load(*options.inputScript);
        if (!script)
            throw std::runtime_error("the input script " + options.inputScript->string() + " could not be read");
        inputSource_ = std::make_unique<engine::ScriptedInputSource>(std::move(*script));
    } else if (!headless_) {
        inputSource_ = std::make_unique<engine::SdlInputSource>(
            [this](const SDL_Event& event) {
                if (event.type == SDL_QUIT) running_ = false;
                if (GoesOutOfSight(event)) WentOutOfSight();
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    ui_->SetWindowSize(event.window.data1, event.window.data2);
            },
            renderer_->Window());
    }
    input_ = std::make_unique<engine::Input>();
    input_->SetSource(inputSource_.get());
    input_->SetMouseActsAsTouch(true);  // the mouse stands in for the finger on a desktop
    engine_ = std::make_unique<engine::Engine>();
    ui_ = std::make_unique<engine::UiSystem>(*engine_, *input_);
    ui_->SetContentFolder(contentRoot_);
    ui_->SetFontFolders(options.fontFolders.empty() ? FontFolders() : options.fontFolders, MissingFontHint());
    const glm::ivec2 window =
        renderer_ ? renderer_->WindowSize() : glm::ivec2(options.windowWidth, options.windowHeight);
    ui_->SetWindowSize(window.x, window.y);
    audio_ = std::make_unique<engine::AudioSystem>(*engine_, contentRoot_ / "sounds", headless_);
    JoinEngine();
}

// The frame order: input first, so everything after it sees this frame's touches; the UI
// turns them into clicks; sound; the physics world; the renderer draws last.
void Game::JoinEngine() {
    engine::Engine& engine = *engine_;
    engine.Provide<engine::SettingsStore>(store_.get());
    engine.Provide<ScreenshotFolder>(screenshots_.get());
    engine.Provide<engine::AnimationControllerLibrary>(animations_.get());
    engine.Provide<engine::RenderContent>(content_.get());
    engine.AddSubsystem(*input_);
    engine.Provide<engine::Input>(input_.get());
    engine.AddSubsystem(*ui_);
    engine.AddSubsystem(*audio_);
    engine.AddSubsystem(*physics_);
    engine.Provide<engine::PhysicsWorld>(physics_.get());
    if (renderer_) {
        renderer_->Install(engine);
        renderer_->AddScreenLayer(*ui_);
    }
    engine.Scenes().SetSource(std::make_shared<engine::JsonSceneSource>(contentRoot_, *registry_));
    engine.Scenes().SetBuildList(buildList_);
    joined_ = true;
}

void Game::Shutdown() {
    if (!joined_) return;
    joined_ = false;
    engine::Engine& engine = *engine_;
    engine.Scenes().CloseAll();
    if (renderer_) {
        renderer_->RemoveScreenLayer(*ui_);
        renderer_->Uninstall();
    }
    engine.RemoveSubsystem(*physics_);
    engine.RemoveSubsystem(*audio_);
    engine.RemoveSubsystem(*ui_);
    engine.RemoveSubsystem(*input_);
    engine.Provide<engine::PhysicsWorld>(nullptr);
    engine.Provide<engine::Input>(nullptr);
    engine.Provide<engine::RenderContent>(nullptr);
    engine.Provide<engine::AnimationControllerLibrary>(nullptr);
    engine.Provide<engine::SettingsStore>(nullptr);
    engine.Provide<ScreenshotFolder>(nullptr);
}

bool Game::Frame(float realSeconds) {
    engine_->RunFrame(realSeconds);
    HandleDeveloperKeys();
    if (std::exchange(outOfSight_, false)) DesktopKeys::PauseLevelInPlay(*engine_);
    return running_;
}

// F11 toggles fullscreen; R and Esc are the game's own keys (DesktopKeys): in a level they
// replay and pause, in a menu Esc steps back and quits from the home screen.
void Game::HandleDeveloperKeys() {
    if (renderer_ && input_->KeyPressed(engine::Key::F11)) renderer_->ToggleFullscreen();
    if (!DesktopKeys::Handle(*engine_, *input_)) running_ = false;
}

}  // namespace game
