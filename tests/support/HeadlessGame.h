#pragma once

// The game's services wired the way game/GameApp.cpp wires them, headless: input from a source
// the caller gives, the physics world, silent sound, a settings store in a file of the caller's
// choosing, the user interface and, when asked for, the renderer on SDL's offscreen driver.
// Scenes come from the real build list through JsonSceneSource. Shared by the level's
// end-to-end tests and its benchmark, so it uses no test framework.

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameLibrary.h"

namespace testing_support {

/// How a HeadlessGame is set up.
struct HeadlessGameOptions {
    /// The settings store's file; its folder is made if missing.
    std::filesystem::path storeFile;
    /// Draw every frame with a Renderer on the offscreen driver, with the UI as its screen layer.
    bool draw = false;
    int windowWidth = 450;
    int windowHeight = 750;
    /// The game's random generator is seeded with this before the scene loads.
    std::uint64_t seed = 1;
};

/// One running game. Members are declared in the order they must outlive each other: SDL video
/// and the renderer outlive the engine (its end still hides sprites), the physics world and the
/// input outlive the engine, and the UI goes before the engine and the input.
class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessGame(const HeadlessGameOptions& options)
        : video_(options.draw), store_(engine::SettingsStore::Open(options.storeFile)) {
        game::RegisterAllComponents(engine::ComponentRegistry::Global());
        engine::Random::Seed(options.seed);
        input_.SetMouseActsAsTouch(true);
        engine_.Provide<engine::SettingsStore>(store_.get());
        if (options.draw) OpenRenderer(options);
        ui_ = std::make_unique<engine::UiSystem>(engine_, input_);
        ui_->SetWindowSize(options.windowWidth, options.windowHeight);
        audio_ = std::make_unique<engine::AudioSystem>(engine_, engine::DefaultContentRoot() / "sounds", true);
        engine_.AddSubsystem(input_);
        engine_.Provide<engine::Input>(&input_);
        engine_.AddSubsystem(*ui_);
        engine_.AddSubsystem(*audio_);
        engine_.AddSubsystem(physics_);
        engine_.Provide<engine::PhysicsWorld>(&physics_);
        if (renderer_) {
            renderer_->Install(engine_);
            renderer_->AddScreenLayer(*ui_);
        }
        engine_.Scenes().SetSource(std::make_shared<engine::JsonSceneSource>());
        engine_.Scenes().SetBuildList(engine::LoadBuildList());
    }

    ~HeadlessGame() {
        engine_.Scenes().CloseAll();
        if (renderer_) {
            renderer_->RemoveScreenLayer(*ui_);
            renderer_->Uninstall();
        }
        engine_.RemoveSubsystem(*audio_);
        engine_.RemoveSubsystem(*ui_);
        engine_.Provide<engine::SettingsStore>(nullptr);
        audio_.reset();
        ui_.reset();
    }

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Asks for the build list's scene `name` and runs the frame that opens it. False when the
    /// scene is unknown or did not open.
    bool Open(std::string_view name) {
        if (!engine_.Scenes().LoadScene(name)) return false;
        engine_.RunFrame(kFrame);
        return engine_.Scenes().ActiveSceneName() == name;
    }

    /// Runs `count` frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.RunFrame(kFrame);
    }

    /// The entity at `path` in the active scene; throws when there is none, so a renamed entity
    /// fails loudly instead of reading as null.
    engine::Entity& Find(std::string_view path) {
        engine::Scene* scene = engine_.Scenes().ActiveScene();
        engine::Entity* entity = scene ? scene->FindEntity(path) : nullptr;
        if (!entity) throw std::runtime_error("no entity " + std::string(path) + " in the active scene");
        return *entity;
    }

    engine::Engine& Engine() { return engine_; }
    engine::Input& Input() { return input_; }
    engine::PhysicsWorld& Physics() { return physics_; }
    engine::SettingsStore& Store() { return *store_; }
    engine::AudioSystem& Audio() { return *audio_; }
    /// Null unless the game draws.
    engine::Renderer* Renderer() { return renderer_.get(); }

private:
    // SDL video on the offscreen driver while the game draws.
    struct Video {
        bool on = false;
        explicit Video(bool wanted) {
            if (!wanted) return;
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            on = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!on) throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
        }
        ~Video() {
            if (on) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    };

    void OpenRenderer(const HeadlessGameOptions& options) {
        engine::RendererOptions renderOptions;
        renderOptions.headless = true;
        renderOptions.vsync = false;
        renderOptions.windowWidth = options.windowWidth;
        renderOptions.windowHeight = options.windowHeight;
        renderOptions.contentDir = engine::DefaultContentRoot();
        std::string error;
        renderer_ = engine::Renderer::Create(renderOptions, error);
        if (!renderer_) throw std::runtime_error("no offscreen renderer: " + error);
    }

    Video video_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::PhysicsWorld physics_;
    engine::Input input_;
    engine::Engine engine_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace testing_support
