#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "TempContent.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace testing_support {

/// SDL video on the offscreen driver for as long as it lives.
struct SdlVideo {
    SdlVideo() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // CTest sets it; a bare run of the binary does not
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

/// An opaque colour as read back, comparable and printable in test messages.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kGrey{40, 40, 40};  // the test camera's background
inline constexpr SDL_Color ToSdl(Rgb c) {
    return SDL_Color{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255};
}
inline constexpr engine::Color ToColor(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }

/// Pixels read back from the renderer (an RGBA32 surface).
class Pixels {
public:
    explicit Pixels(engine::SurfacePtr surface) : surface_(std::move(surface)) {}
    bool Valid() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
        return {r, g, b};
    }

private:
    engine::SurfacePtr surface_;
};

/// A headless renderer installed in an engine with one open scene, drawing sprites from a
/// temporary content folder. Solid 20 × 20 PNGs: red.png, blue.png, green.png, white.png;
/// quad.png has red, blue / green, yellow quadrants (top left, top right / bottom left, right);
/// tall.png is 10 × 40: red above, blue below.
struct RenderScene : ::testing::Test {
    SdlVideo video;
    TempContent content;
    std::unique_ptr<engine::Renderer> renderer;  // outlives the engine, whose end still hides sprites
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");

    RenderScene() {
        content.WriteSolidPng("red.png", 20, 20, ToSdl(kRed));
        content.WriteSolidPng("blue.png", 20, 20, ToSdl(kBlue));
        content.WriteSolidPng("green.png", 20, 20, ToSdl(kGreen));
        content.WriteSolidPng("white.png", 20, 20, ToSdl(kWhite));
        content.WritePng("quad.png", 20, 20, [](int x, int y) {
            if (y < 10) return ToSdl(x < 10 ? kRed : kBlue);
            return ToSdl(x < 10 ? kGreen : kYellow);
        });
        content.WritePng("tall.png", 10, 40, [](int, int y) { return ToSdl(y < 20 ? kRed : kBlue); });
        OpenRenderer(450, 750);
    }

    void OpenRenderer(int width, int height) {
        renderer.reset();
        engine::RendererOptions options;
        options.headless = true;
        options.windowWidth = width;
        options.windowHeight = height;
        options.contentDir = content.Root();
        std::string error;
        renderer = engine::Renderer::Create(options, error);
        ASSERT_TRUE(renderer) << error;
        renderer->Install(engine);
    }

    engine::Camera& AddCamera(engine::Vec2 at = {0, 0}, float viewHeight = 20.0f, Rgb background = kGrey) {
        auto& entity = scene.CreateEntity("Camera");
        entity.SetPosition(engine::Vec3(at, -10.0f));
        auto& camera = entity.AddComponent<engine::Camera>();
        camera.ViewHeight = viewHeight;
        camera.Background = ToColor(background);
        return camera;
    }

    engine::SpriteRenderer& AddSprite(const std::string& sprite, engine::Vec3 at, engine::Vec2 size = {2, 2}) {
        auto& entity = scene.CreateEntity(sprite);
        entity.SetPosition(at);
        auto& renderer = entity.AddComponent<engine::SpriteRenderer>();
        renderer.Sprite.path = sprite;
        renderer.Size = size;
        return renderer;
    }

    /// Runs one frame and reads the reference frame back.
    Pixels Frame() {
        engine.RunFrame(1.0f / 60.0f);
        Pixels pixels(renderer->ReadFrame());
        EXPECT_TRUE(pixels.Valid());
        return pixels;
    }
};

}  // namespace testing_support
