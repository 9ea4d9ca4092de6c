#pragma once

#include <SDL_surface.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Subsystem.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RendererOptions.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Camera;
class Engine;
class ScreenLayer;
class WorldDrawable;

/// Frees an SDL surface.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The window and the drawing service. Each frame (OnDraw) it draws the world through the
/// first live camera, back to front, then every screen layer in the order added, writes a
/// requested capture, and presents. The software renderer draws straight into the window at
/// the letterboxed size, black bars around; a GPU renderer draws the 720 × 1200 reference
/// frame into a texture and lets the GPU scale it into the window.
class Renderer : public Subsystem {
public:
    /// Called once a capture has been written (ok) or has failed (`error` says why).
    using CaptureDone = std::function<void(bool ok, std::string error)>;

    /// Opens the window and its renderer. SDL video must be initialised. Null, with the reason
    /// in `error`, when the window or the renderer cannot be made.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Joins `engine`'s frame loop and provides Renderer, TextureSource and RenderContent to it.
    /// Components that show themselves look the renderer up, so install before building scenes.
    void Install(Engine& engine);
    /// Leaves the engine it was installed in and withdraws what it provided.
    void Uninstall();

    void OnDraw() override { DrawFrame(); }
    /// Draws and presents one frame.
    void DrawFrame();

    /// Draws `layer` over the world every frame, after the layers added before it. Not owned.
    void AddScreenLayer(ScreenLayer& layer);
    void RemoveScreenLayer(ScreenLayer& layer);

    /// Writes the next drawn reference frame (world and screen layers) to `file` as a PNG, then
    /// calls `done`. Missing folders are not made: the write fails and says so. Without `done`, a
    /// failure is logged.
    void CaptureNextFrame(std::filesystem::path file, CaptureDone done = {});

    /// Switches between desktop fullscreen and the window; false (logged) when SDL refuses.
    bool ToggleFullscreen();
    bool IsFullscreen() const;
    /// The window's size in window coordinates (those of touch and mouse events).
    glm::ivec2 WindowSize() const;
    /// Where the reference frame sits in the window, in window coordinates.
    Letterbox GetLetterbox() const;

    TextureCache& Textures() { return *textures_; }
    RenderContent& Content() { return content_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* NativeRenderer() const { return renderer_; }
    /// The reference frame texture (720 × 1200 render target), made when first needed.
    SDL_Texture* FrameTexture();
    /// Whether frames are drawn straight into the window at its letterboxed size (the software
    /// renderer) rather than at the reference size and scaled (a GPU).
    bool DrawsAtWindowSize() const { return drawsAtWindowSize_; }
    /// Whether presenting waits for the display's refresh (only a GPU renderer can).
    bool HasVsync() const;
    /// The refresh rate of the display the window is on; 60 when the display does not say.
    int DisplayRate() const;
    /// Which back end draws and why, for the game to log.
    const std::string& BackEndChoice() const { return backEndChoice_; }
    /// Where the reference frame lies in the window, in whole window pixels.
    FrameMapping WindowMapping() const;

    /// The world and the screen layers as they stand, drawn at the 720 × 1200 reference size,
    /// as an RGBA32 surface; null (logged) on failure.
    SurfacePtr ReadFrame();
    /// The window's pixels as presented last, as an RGBA32 surface; null (logged) on failure.
    SurfacePtr ReadWindow() const;

    /// The world quads last drawn, back to front, in the pixels of the surface they went to.
    const SpriteBatch& LastWorldBatch() const { return batch_; }
    /// The camera the next frame draws through, or null.
    const Camera* ActiveCamera() const;

    /// Puts `drawable` in the world pass; drawables call this through WorldDrawable::Show.
    void AddDrawable(WorldDrawable& drawable);
    void RemoveDrawable(WorldDrawable& drawable);
    /// Cameras call these when they become live or stop being live.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    /// Drawables in the world pass.
    std::size_t DrawableCount() const;

private:
    struct DrawEntry {
        WorldDrawable* drawable;
        float depth;
        int order;
        std::uint64_t creation;
    };
    /// What the world's pixels depend on besides its draws.
    struct WorldSetting {
        SDL_Texture* target = nullptr;
        int width = 0;
        int height = 0;
        FrameMapping mapping;
        Color background{0, 0, 0, 0};
    };
    struct PendingCapture {
        std::filesystem::path file;
        CaptureDone done;
    };

    Renderer(const RendererOptions& options, SDL_Window* window, SDL_Renderer* renderer, std::string backEndChoice);
    /// Draws world and screen layers into `target` (null: the window), the reference frame
    /// lying where `mapping` says.
    void DrawInto(SDL_Texture* target, const FrameMapping& mapping);
    void DrawWorld(const Camera& camera, const FrameMapping& mapping);
    /// Paints the batch over the background into the current target, bars around `frame` when
    /// it does not fill the target.
    void ComposeWorld(const SDL_Rect& frame, bool bars, Color background);
    /// Whether the world just batched would paint exactly what was painted last frame.
    bool WorldIsStill(const WorldSetting& setting) const;
    /// The texture the still world is kept in, made or remade at `width` × `height`; null (logged)
    /// when it cannot be made.
    SDL_Texture* StillWorld(int width, int height);
    /// The first draw of the batch that shows: the last one that covers the frame, or 0.
    std::size_t FirstShownDraw(const SDL_Rect& frame) const;
    void SortDrawList();
    void DrawScreenLayers(SDL_Texture* target, const FrameMapping& mapping, const SDL_Rect* clip);
    void WriteCaptures();
    void PresentLetterboxed();
    /// Shows the frame drawn, and the window with the first one.
    void Present();
    SurfacePtr ReadTarget(SDL_Texture* target, int width, int height) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string backEndChoice_;
    Uint32 targetFormat_;
    bool drawsAtWindowSize_;
    bool shown_ = false;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    RenderContent content_;
    Engine* engine_ = nullptr;
    std::vector<DrawEntry> drawList_;  // kept sorted back to front between frames
    bool drawListHasHoles_ = false;
    std::vector<Camera*> cameras_;
    std::vector<ScreenLayer*> layers_;
    std::vector<PendingCapture> captures_;
    SpriteBatch batch_;
    // A world that paints the same pixels two frames running is composed once into
    // stillWorld_ and copied from it while it stays so: a paused level or a panel over a
    // stopped world then costs about one copy of the window, not the whole scene blended again.
    std::vector<SpriteDraw> lastWorld_;
    WorldSetting lastSetting_;
    SDL_Texture* stillWorld_ = nullptr;
    bool stillWorldHolds_ = false;  // stillWorld_ holds what lastWorld_ paints
};

}  // namespace engine
