#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/SceneSource.h"
#include "engine/render/RendererOptions.h"

namespace engine {
class AnimationControllerLibrary;
class AudioSystem;
class ComponentRegistry;
class Engine;
class Input;
class InputSource;
class RecordingInputSource;
class PhysicsWorld;
class RenderContent;
class Renderer;
class SettingsStore;
class UiSystem;
}  // namespace engine

#include "level/GameBuild.h"

namespace game {

class GhostFolder;
class ScreenshotFolder;

/// How the game is set up. Empty paths are found at run time (game/GamePaths.h).
struct Options {
    /// No window on screen and no sound device: SDL's offscreen video and silent sound.
    bool headless = false;
    /// Draw every frame (headless: offscreen, and the frame can still be read back). A game
    /// with a window always draws.
    bool draw = true;
    /// The settings store's file; its folder is made if missing. Empty: PrefsPath({}).
    std::filesystem::path storeFile;
    /// Seeds the game's random numbers before any scene loads.
    std::optional<std::uint64_t> seed;
    /// Where scenes, templates, sprites and sounds are read. Empty: FindContentRoot().
    std::filesystem::path contentRoot;
    /// Where the UI's fonts are looked for. Empty: FontFolders().
    std::vector<std::filesystem::path> fontFolders;
    /// A recorded input script (JSON) to play instead of the mouse and keyboard.
    std::optional<std::filesystem::path> inputScript;
    /// Where the run's input is written as an input script when the game shuts down (and,
    /// empty, as it starts, so that a file that cannot be written stops the game at once).
    std::optional<std::filesystem::path> recordFile;
    /// Which drawing back end a drawing game uses.
    engine::RendererChoice renderer = engine::RendererChoice::Auto;
    /// Where rasterised pictures are kept from one run to the next (RasterCachePath() for the
    /// game itself). Empty: nowhere, every run rasterises afresh.
    std::filesystem::path rasterFolder;
    int windowWidth = 450;
    int windowHeight = 750;
    /// Draw at the display's own pixels (RendererOptions::highDpi): the browser build on a phone.
    bool highDpi = false;
    /// Where the screenshot key writes, one folder per run inside. Empty: "screenshots" in the
    /// preference folder, beside the settings store's file.
    std::filesystem::path screenshots;
    /// Where each level's ghost of its best run is kept. Empty: "ghosts" in the preference
    /// folder, beside the settings store's file.
    std::filesystem::path ghosts;
};

/// The composition root: the one place the game's services are made, joined to the engine and
/// taken apart again. They are made in this order: the component registry (it needs nothing),
/// the SDL session, the settings store and the screenshot folder, the renderer, the content the
/// engine reads, the physics world and the input (both must outlive the engine), the engine,
/// then the UI and the sound, which leave the engine before it goes. They go in the reverse
/// order of their declaration below.
///
/// One frame loop drives it: Setup, then Frame as often as wanted, then Shutdown (or the
/// destructor). main, the tests' HeadlessGame and the benchmarks all stand on it.
class Game {
public:
    /// Makes and joins every service and reads the build list; opens no scene. Null, with a
    /// one-line reason in `error`, when something the game cannot do without fails.
    static std::unique_ptr<Game> Setup(const Options& options, std::string& error);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Runs one frame that took `realSeconds`, then the desktop keys (F11 toggles fullscreen;
    /// the game's keys and controller buttons as DesktopKeys has them). False once the player has asked to quit.
    bool Frame(float realSeconds);
    /// The game went out of sight (its window hidden, minimised or left; on a phone, sent to the
    /// background): the next frame ends by pausing a level in play (DesktopKeys::PauseLevelInPlay).
    /// The window's own events call it; so may a platform that hears of it another way.
    void WentOutOfSight() { outOfSight_ = true; }
    /// Whether the player has not asked to quit (window closed, Back on the home screen).
    bool Running() const { return running_; }
    /// Writes the input recorded so far to Options::recordFile; true when there is none to
    /// write. False, with the file and the reason in `error`, when it cannot be written.
    bool WriteRecording(std::string& error) const;
    /// Closes every scene and takes the services off the engine; the destructor does it too.
    void Shutdown();

    /// The scenes the game can open, as read from the content folder.
    const std::vector<engine::BuildEntry>& BuildList() const { return buildList_; }
    const std::filesystem::path& ContentRoot() const { return contentRoot_; }

    engine::Engine& Engine() { return *engine_; }
    engine::Input& Input() { return *input_; }
    engine::PhysicsWorld& Physics() { return *physics_; }
    engine::SettingsStore& Store() { return *store_; }
    engine::AudioSystem& Audio() { return *audio_; }
    engine::UiSystem& Ui() { return *ui_; }
    engine::ComponentRegistry& Registry() { return *registry_; }
    /// Where this run's screenshots go.
    ScreenshotFolder& Screenshots() { return *screenshots_; }
    /// Null unless the game draws.
    engine::Renderer* Renderer() { return renderer_.get(); }

private:
    struct SdlSession;

    explicit Game(const Options& options);
    void SetupOrThrow(const Options& options);
    void JoinEngine();
    void HandleDeveloperKeys();
    void ApplyPlayerOptions();
    void NoteWindowSize(int width, int height);

    bool headless_;
    bool draw_;
    bool running_ = true;
    bool outOfSight_ = false;
    bool joined_ = false;
    std::filesystem::path contentRoot_;
    std::vector<engine::BuildEntry> buildList_;
    GameBuild build_;

    std::unique_ptr<SdlSession> sdl_;
    std::unique_ptr<engine::ComponentRegistry> registry_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<ScreenshotFolder> screenshots_;
    std::unique_ptr<GhostFolder> ghosts_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::RenderContent> content_;
    std::unique_ptr<engine::AnimationControllerLibrary> animations_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::InputSource> inputSource_;
    std::unique_ptr<engine::RecordingInputSource> recorder_;
    std::optional<std::filesystem::path> recordFile_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace game
