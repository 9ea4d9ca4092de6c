#include "game/Game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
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
#include "game/Version.h"
#include "level/PlayerOptions.h"
#include "menus/navigation/DesktopKeys.h"
#include "screenshots/ScreenshotFolder.h"
#include "world/ghost/GhostFolder.h"
#include "world/ghost/GhostRun.h"

namespace game {
namespace {

// The focus ring in the menus' colours: the cream of their highlights edged with their ink,
// so it reads on the gold buttons and on the pale panels alike.
engine::FocusRingStyle FocusRing() {
    engine::FocusRingStyle style;
    style.band = engine::Color::Hex(0xFFF4C2FF);
    style.edge = engine::Color::Hex(0x0B1F33FF);
    return style;
}

// Phones and browsers give the game the whole screen themselves: no window to fill.
bool RunsOnADesktop() {
    const std::string platform = SDL_GetPlatform();
    return platform != "Android" && platform != "iOS" && platform != "Emscripten";
}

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
    // What the constructor started, kept so that the destructor gives back exactly that.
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
        // A game without controllers still plays: their subsystem failing is only noted.
        if (!headless) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
                systems |= SDL_INIT_GAMECONTROLLER;
            else
                engine::LogInfo(std::string("no game controllers: ") + SDL_GetError());
        }
        if (draw) images = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    }
    ~SdlSession() {
        if (images) IMG_Quit();
        if (systems != 0) SDL_QuitSubSystem(systems);
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// The constructor is private, so std::make_unique cannot reach it. When SetupOrThrow throws, the
// half-built game is destroyed on return: joined_ is still false, so Shutdown does nothing and the
// members made so far are simply released.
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

// Out of sight the music waits: a window minimized on a desktop, the app sent to the
// background on a phone. Null for an event that says neither.
static std::optional<bool> WindowHiddenBy(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                return true;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                return false;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Only a headless game with draw off ends up without drawing; with a window, draw_ is true even
// when options.draw is false.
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
    std::filesystem::path storeFile = options.storeFile;
    if (storeFile.empty()) {
        std::string why;
        const auto found = PrefsPath({}, why);
        if (!found) throw std::runtime_error(why);
        storeFile = *found;
    }
    engine::LogInfo("settings in " + storeFile.string());
    store_ = engine::SettingsStore::Open(storeFile);
    const PlayerOptions playerOptions = PlayerOptions::Read(store_.get());
    screenshots_ = std::make_unique<ScreenshotFolder>(
        options.screenshots.empty() ? storeFile.parent_path() / "screenshots" : options.screenshots);
    ghosts_ = std::make_unique<GhostFolder>(options.ghosts.empty() ? storeFile.parent_path() / "ghosts"
                                                                   : options.ghosts);
    if (draw_) {
        engine::RendererOptions renderOptions;
        renderOptions.headless = headless_;
        renderOptions.vsync = !headless_;
        renderOptions.windowWidth = options.windowWidth;
        renderOptions.windowHeight = options.windowHeight;
        // A window opens at the size the player left it; a headless game keeps the size asked for.
        if (!headless_ && playerOptions.windowWidth > 0) {
            renderOptions.windowWidth = playerOptions.windowWidth;
            renderOptions.windowHeight = playerOptions.windowHeight;
        }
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
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ui_->SetWindowSize(event.window.data1, event.window.data2);
                    NoteWindowSize(event.window.data1, event.window.data2);
                }
                if (const auto hidden = WindowHiddenBy(event); hidden && audio_) audio_->Music().SetWindowHidden(*hidden);
            },
            renderer_->Window());
    }
    input_ = std::make_unique<engine::Input>();
    input_->SetSource(inputSource_.get());
    if (options.recordFile) {
        recorder_ = std::make_unique<engine::RecordingInputSource>(inputSource_.get());
        recordFile_ = options.recordFile;
        std::string why;
        if (!WriteRecording(why)) throw std::runtime_error(why);
        input_->SetSource(recorder_.get());
    }
    input_->SetMouseActsAsTouch(true);  // the mouse stands in for the finger on a desktop
    engine_ = std::make_unique<engine::Engine>();
    ui_ = std::make_unique<engine::UiSystem>(*engine_, *input_);
    ui_->SetContentFolder(contentRoot_);
    ui_->SetFontFolders(options.fontFolders.empty() ? FontFolders() : options.fontFolders, MissingFontHint());
    const glm::ivec2 window =
        renderer_ ? renderer_->WindowSize() : glm::ivec2(options.windowWidth, options.windowHeight);
    ui_->SetWindowSize(window.x, window.y);
    ui_->Focus().SetBindings(DesktopKeys::FocusBindings());
    ui_->Focus().SetRingStyle(FocusRing());
    ui_->Focus().SetAllowed([this] { return DesktopKeys::FocusAllowed(*engine_); });
    // Music is optional: a content folder without a music folder (a test's tiny game) plays none.
    const engine::ContentFolder content(contentRoot_);
    const bool hasMusic = std::filesystem::is_directory(contentRoot_ / "music");
    audio_ = std::make_unique<engine::AudioSystem>(*engine_, content, "sounds", headless_, hasMusic ? "music" : "");
    build_.version = std::string(GameVersion());
    build_.desktopWindow = renderer_ && !headless_ && RunsOnADesktop();
    ApplyPlayerOptions();
    JoinEngine();
}

// The options the player chose, read at start: the volumes, the softer flashes and, for a
// window on a desktop, full screen.
void Game::ApplyPlayerOptions() {
    const PlayerOptions options = PlayerOptions::Read(store_.get());
    audio_->SetMusicVolume(options.musicVolume);
    audio_->SetEffectsVolume(options.effectsVolume);
    content_->SetFlashesReduced(options.reducedFlashes);
    if (!headless_ && build_.desktopWindow && options.fullScreen != renderer_->IsFullscreen())
        renderer_->ToggleFullscreen();
}

// The window's size is kept as the player leaves it; a full screen's size is the screen's.
void Game::NoteWindowSize(int width, int height) {
    if (renderer_ && !renderer_->IsFullscreen()) PlayerOptions::SaveWindowSize(*store_, width, height);
}

// The frame order: input first, so everything after it sees this frame's touches; the UI
// turns them into clicks; sound; the physics world; the renderer draws last.
void Game::JoinEngine() {
    engine::Engine& engine = *engine_;
    engine.Provide<engine::SettingsStore>(store_.get());
    engine.Provide<ScreenshotFolder>(screenshots_.get());
    engine.Provide<GhostFolder>(ghosts_.get());
    engine.Provide<engine::AnimationControllerLibrary>(animations_.get());
    engine.Provide<engine::RenderContent>(content_.get());
    engine.Provide<GameBuild>(&build_);
    engine.AddSubsystem(*input_);
    engine.Provide<engine::Input>(input_.get());
    engine.AddSubsystem(*ui_);
    engine.AddSubsystem(*audio_);
    engine.Provide<engine::AudioSystem>(audio_.get());
    engine.AddSubsystem(*physics_);
    engine.Provide<engine::PhysicsWorld>(physics_.get());
    if (renderer_) {
        renderer_->Install(engine);
        renderer_->AddScreenLayer(*ui_);
    }
    // Another copy of the game may have saved progress since the store was read: each scene
    // (the stage select's best gems, Endless' best) shows what the file holds as it opens.
    engine.Scenes().SetSceneOpeningListener([store = store_.get()](const std::string&) { store->Refresh(); });
    engine.Scenes().SetSceneBuiltListener([](engine::Scene& scene) { GhostRun::JoinLevel(scene); });
    engine.Scenes().SetSource(std::make_shared<engine::JsonSceneSource>(contentRoot_, *registry_));
    engine.Scenes().SetBuildList(buildList_);
    joined_ = true;
}

void Game::Shutdown() {
    if (!joined_) return;
    joined_ = false;
    engine::Engine& engine = *engine_;
    engine.Scenes().CloseAll();
    engine.Scenes().SetSceneOpeningListener({});
    engine.Scenes().SetSceneBuiltListener({});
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
    engine.Provide<GameBuild>(nullptr);
    engine.Provide<engine::AudioSystem>(nullptr);
    engine.Provide<engine::AnimationControllerLibrary>(nullptr);
    engine.Provide<engine::SettingsStore>(nullptr);
    engine.Provide<ScreenshotFolder>(nullptr);
    engine.Provide<GhostFolder>(nullptr);
}

bool Game::WriteRecording(std::string& error) const {
    return !recorder_ || recorder_->Write(*recordFile_, error);
}

bool Game::Frame(float realSeconds) {
    engine_->RunFrame(realSeconds);
    HandleDeveloperKeys();
    if (std::exchange(outOfSight_, false)) DesktopKeys::PauseLevelInPlay(*engine_);
    return running_;
}

// F11 toggles fullscreen; the rest are the game's own keys (DesktopKeys): in a level R replays
// and Esc, Back or a controller's B or Start pause, in a cut scene they turn the page or skip
// it, in a menu Esc steps back and quits from the home screen.
void Game::HandleDeveloperKeys() {
    if (renderer_ && input_->KeyPressed(engine::Key::F11) && renderer_->ToggleFullscreen()) {
        PlayerOptions options = PlayerOptions::Read(store_.get());
        options.fullScreen = renderer_->IsFullscreen();
        options.Save(*store_);
    }
    if (!DesktopKeys::Handle(*engine_, *input_)) running_ = false;
}

}  // namespace game
