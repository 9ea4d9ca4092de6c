#pragma once

// The game as game::Game sets it up, headless: no input unless the caller gives a source, the
// physics world, silent sound, a fresh settings store (or one in a file of the caller's
// choosing) with the screenshot folder beside it, the user interface and, when asked for, the
// renderer on SDL's offscreen driver. Scenes come from the real build list. Shared by the
// end-to-end tests, the benchmarks and the fuzz targets, so it uses no test framework.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "screenshots/ScreenshotFolder.h"
#include "tests/support/ScratchFolder.h"

namespace testing_support {

/// How a HeadlessGame is set up.
struct HeadlessGameOptions {
    /// The settings store's file; its folder is made if missing. Empty: a fresh store in a
    /// scratch folder of the game's own, removed with the game.
    std::filesystem::path storeFile;
    /// Draw every frame with a Renderer on the offscreen driver, with the UI as its screen layer.
    bool draw = false;
    int windowWidth = 450;
    int windowHeight = 750;
    /// The game's random generator is seeded with this before the scene loads.
    std::uint64_t seed = 1;
    /// The content folder; empty: the one the game finds beside the executable.
    std::filesystem::path contentRoot{};
    /// Where the screenshot key writes; empty: "screenshots" beside the settings store's file.
    std::filesystem::path screenshots{};

    HeadlessGameOptions& Drawing(bool on = true) {
        draw = on;
        return *this;
    }
    HeadlessGameOptions& Seeded(std::uint64_t value) {
        seed = value;
        return *this;
    }
};

/// One running game, on game::Game.
class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Throws std::runtime_error when the game cannot be set up.
    explicit HeadlessGame(const HeadlessGameOptions& options = {}) : storeFile_(options.storeFile) {
        if (storeFile_.empty()) storeFile_ = scratch_.emplace("game") / "settings.sqlite";
        game::Options gameOptions;
        gameOptions.headless = true;
        gameOptions.draw = options.draw;
        gameOptions.storeFile = storeFile_;
        gameOptions.seed = options.seed;
        gameOptions.contentRoot = options.contentRoot;
        gameOptions.screenshots = options.screenshots;
        gameOptions.windowWidth = options.windowWidth;
        gameOptions.windowHeight = options.windowHeight;
        std::string error;
        game_ = game::Game::Setup(gameOptions, error);
        if (!game_) throw std::runtime_error("the game could not be set up: " + error);
    }

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Asks for the build list's scene `name` and runs the frame that opens it. False when the
    /// scene is unknown or did not open.
    bool Open(std::string_view name) {
        if (!Engine().Scenes().LoadScene(name)) return false;
        game_->Frame(kFrame);
        return Engine().Scenes().ActiveSceneName() == name;
    }

    /// Runs `count` frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) game_->Frame(kFrame);
    }

    /// The entity at `path` in the active scene; throws when there is none, so a renamed entity
    /// fails loudly instead of reading as null.
    engine::Entity& Find(std::string_view path) {
        engine::Scene* scene = Engine().Scenes().ActiveScene();
        engine::Entity* entity = scene ? scene->FindEntity(path) : nullptr;
        if (!entity) throw std::runtime_error("no entity " + std::string(path) + " in the active scene");
        return *entity;
    }

    /// How many times `clip` ("click" for sounds/click.json) has started, played or as a one-shot.
    int TimesPlayed(std::string_view clip) {
        int times = 0;
        for (const auto& event : Audio().Silent()->Events())
            times += event.kind != engine::SilentAudioBackend::EventKind::Stop && event.clip == clip ? 1 : 0;
        return times;
    }

    /// The settings store's file.
    const std::filesystem::path& StoreFile() const { return storeFile_; }
    game::Game& Game() { return *game_; }
    engine::Engine& Engine() { return game_->Engine(); }
    engine::Input& Input() { return game_->Input(); }
    engine::PhysicsWorld& Physics() { return game_->Physics(); }
    engine::SettingsStore& Store() { return game_->Store(); }
    engine::AudioSystem& Audio() { return game_->Audio(); }
    game::ScreenshotFolder& Screenshots() { return game_->Screenshots(); }
    /// Null unless the game draws.
    engine::Renderer* Renderer() { return game_->Renderer(); }

private:
    std::optional<ScratchFolder> scratch_;  // goes after the game, which keeps its store in it
    std::filesystem::path storeFile_;
    std::unique_ptr<game::Game> game_;
};

}  // namespace testing_support
