#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/GamePaths.h"

namespace ui_testing {

/// An offscreen window with a software renderer drawing into a 720 × 1200 target texture,
/// the way the game's renderer hands the frame to screen layers.
class ScreenTarget {
public:
    ScreenTarget() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // the environment still wins when set
        // Without this the offscreen window loads GPU libraries for its surface, whose
        // allocations the leak checker reports after they are unloaded.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("ui test", 0, 0, 72, 120, SDL_WINDOW_HIDDEN);
        EXPECT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        EXPECT_NE(renderer_, nullptr) << SDL_GetError();
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                    engine::kReferenceWidth, engine::kReferenceHeight);
        EXPECT_NE(target_, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(renderer_, target_);
        Clear();
    }
    ~ScreenTarget() {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }

    void Clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    /// Clears to black and draws `layer` once.
    void Draw(engine::ScreenLayer& layer) {
        Clear();
        layer.DrawScreen(renderer_, engine::FrameMapping{});
    }
    SDL_Color Pixel(int x, int y) const {
        const SDL_Rect one{x, y, 1, 1};
        Uint8 rgba[4] = {};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    /// Every pixel of a region, RGBA bytes row by row.
    std::string Region(int x, int y, int width, int height) const {
        std::string bytes(static_cast<std::size_t>(width * height * 4), '\0');
        const SDL_Rect area{x, y, width, height};
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, bytes.data(), width * 4);
        return bytes;
    }
    /// How many pixels of a region are not black.
    int LitPixels(int x, int y, int width, int height) const {
        const std::string bytes = Region(x, y, width, height);
        int lit = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            if (bytes[i] || bytes[i + 1] || bytes[i + 2]) ++lit;
        return lit;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

/// Input, a script, an engine with one scene and the UI system, wired in frame order.
/// The screen is declared first so it outlives the UI's textures.
struct UiFixture : ::testing::Test {
    ScreenTarget screen;
    engine::Input input;
    engine::ScriptedInputSource script;
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Ui");
    engine::UiSystem ui{engine, input};

    UiFixture() {
        ui.SetFontFolders(game::FontFolders());
        engine.AddSubsystem(input);
        engine.AddSubsystem(ui);
        input.SetSource(&script);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    void RunTo(std::uint64_t frame) {
        while (engine.GetClock().frameCount < frame) engine.RunFrame(kFrame);
    }

    engine::Entity& AddCanvas(const std::string& name, int sortOrder = 0) {
        engine::Entity& entity = scene.CreateEntity(name);
        entity.AddComponent<engine::Canvas>().SortOrder = sortOrder;
        return entity;
    }
    /// An element placed by its top-left corner and size in its parent's units.
    engine::Entity& AddElement(const std::string& name, engine::Entity& parent, engine::Vec2 topLeft,
                               engine::Vec2 size) {
        engine::Entity& entity = scene.CreateEntity(name, &parent);
        auto& layout = entity.AddComponent<engine::RectLayout>();
        layout.AnchorMin = layout.AnchorMax = layout.Pivot = engine::Vec2(0.0f);
        layout.Offset = topLeft;
        layout.Size = size;
        return entity;
    }
};

}  // namespace ui_testing
