/*
 * Draws the world and the screen layers through SDL and shows the result in one window. The back
 * end picked at creation fixes the path of a frame: the software renderer draws straight at the
 * window's size, a GPU renderer draws into a fixed reference texture that is then scaled into the
 * letterbox. On both paths a live camera's drawables are sorted and gathered into a batch, which
 * is composed or, when nothing in it changed, replaced by a kept picture, and the screen layers go
 * on top. Captures are written after drawing and before presenting. Drawables and cameras point
 * back at their renderer, so removal and destruction have to clear those pointers.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {

// SDL keeps just the latest message, so this has to run before another SDL call can replace it.
std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

Uint32 WindowFlags(const RendererOptions& options) {
    // Shown with the first frame drawn (Present), so the player never sees an empty window.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // With this flag the output can have more pixels than the window has units, which is why
    // drawing asks for the renderer's output size and not the window's.
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    return flags;
}

SDL_Renderer* MakeSoftware(SDL_Window* window) {
    // Else SDL may back the window surface with an OpenGL context of its own, which costs a
    // context at start-up and a texture upload every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Target textures are needed on this path too: the still world and the reference frame for
    // captures are both drawn into one.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// Bytes are taken as unsigned because std::tolower is undefined for a negative char.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What the OpenGL context of an SDL OpenGL renderer runs on (Mesa names its software
// rasterisers llvmpipe, softpipe and swrast); empty for a renderer of another kind.
std::string OpenGlDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A substring test, so it takes in both "opengl" and "opengles2".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).find("opengl") == std::string::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so nothing here links to an OpenGL library. It needs a
    // current context, which SDL has just made for this renderer.
    const auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// A name such as "llvmpipe (LLVM, 256 bits)" matches by its lower-case part. An empty name, as
// from a renderer that is not OpenGL, matches nothing and so counts as a real GPU.
bool IsSoftwareRasteriser(const std::string& device) {
    const std::string name = Lowercase(device);
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(rasteriser) != std::string::npos) return true;
    return false;
}

// Whether the machine has a GPU device at all. Without one every OpenGL is a software
// rasteriser, and finding that out by making a context loads and starts LLVM for nothing.
bool HasGpuDevice() {
#if defined(__linux__)
    std::error_code ignored;
    // With the error code, a missing folder gives an empty range instead of an exception. rfind at
    // position 0 is a prefix test: "renderD128" and "card0" pass, "by-path" does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 ||
            entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    // The NVIDIA driver's own device node, for a machine with no matching entry under /dev/dri.
    return std::filesystem::exists("/dev/nvidia0", ignored);
#else
    return true;
#endif
}

// Makes the back end `options` ask for and says in `why` what was chosen and why.
SDL_Renderer* MakeBackEnd(SDL_Window* window, const RendererOptions& options, std::string& why) {
    // Headless counts under Auto alone; a choice that is neither Auto nor Software still tries for
    // a GPU.
    const bool software =
        options.choice == RendererChoice::Software || (options.choice == RendererChoice::Auto && options.headless);
    if (software) {
        why = options.choice == RendererChoice::Software ? "software, as asked" : "software, headless";
        return MakeSoftware(window);
    }
    if (options.choice == RendererChoice::Auto && !HasGpuDevice()) {
        why = "software, the machine has no GPU device";
        return MakeSoftware(window);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, flags);
    // The fallback holds even when a GPU was asked for outright, so a null from this function
    // means that the software renderer failed as well. The reason is put into words first, since
    // the second attempt may replace SDL's error.
    if (!gpu) {
        why = SdlError("software, no GPU renderer");
        return MakeSoftware(window);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(gpu, &info);
    const std::string device = OpenGlDevice(gpu);
    const std::string gpuName = std::string(info.name) + (device.empty() ? "" : " on " + device);
    // Just Auto gives such a renderer up; an outright choice keeps it. The old renderer has to be
    // destroyed before the next is made, because SDL allows a window one renderer at a time.
    if (options.choice == RendererChoice::Auto && IsSoftwareRasteriser(device)) {
        // Such OpenGL spends many times the CPU of SDL's own software renderer on the same frame.
        SDL_DestroyRenderer(gpu);
        why = "software, the GPU renderer would be " + gpuName + ", a software rasteriser";
        return MakeSoftware(window);
    }
    why = "GPU, " + gpuName;
    return gpu;
}

// A failed query counts as not software.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The pixel format of what the renderer draws into: the window's own surface for the software
// renderer, so opaque pictures kept in it are copied as plain memory.
Uint32 TargetFormat(SDL_Window* window, SDL_Renderer* renderer) {
    if (IsSoftware(renderer))
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) return surface->format->format;
    return SDL_PIXELFORMAT_ARGB8888;
}

// Back to front: farther (larger z) first, then Order, then creation.
bool DrawsBefore(float depthA, int orderA, std::uint64_t creationA, float depthB, int orderB, std::uint64_t creationB) {
    // Depth 5 is drawn before depth 2; at equal depth, order 0 comes before order 1 and so ends up
    // beneath it.
    if (depthA != depthB) return depthA > depthB;
    if (orderA != orderB) return orderA < orderB;
    return creationA < creationB;
}

void SetDrawColor(SDL_Renderer* renderer, Color c) {
    // Clamped before scaling, so 1.2 gives 255 and not an overflowed byte; 0.5 gives 127.5, which
    // rounds to 128.
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

// On failure the result is null, `error` says why and nothing made here stays open. On success the
// Renderer owns both the window and the SDL renderer.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    if (options.windowWidth <= 0 || options.windowHeight <= 0) {
        error = "window size must be above 0, is " + std::to_string(options.windowWidth) + " x " +
                std::to_string(options.windowHeight);
        return nullptr;
    }
    // Starting SDL's video is the caller's part; it has to be done before this call.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        error = "SDL video is not initialised";
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight, WindowFlags(options));
    if (!window) {
        error = SdlError("cannot open the window");
        return nullptr;
    }
    std::string why;
    SDL_Renderer* renderer = MakeBackEnd(window, options, why);
    if (!renderer) {
        // The message is taken before the window is destroyed, as that call could change SDL's
        // error.
        error = SdlError("cannot make a renderer");
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(options, window, renderer, std::move(why)));
}

// The cache is built from targetFormat_, and members are initialised in the order the class
// declares them, so targetFormat_ has to be declared before textures_. drawsAtWindowSize_ follows
// the back end that was really made, which may not be the one the options asked for.
Renderer::Renderer(const RendererOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                   std::string backEndChoice)
    : window_(window),
      renderer_(renderer),
      backEndChoice_(std::move(backEndChoice)),
      targetFormat_(TargetFormat(window, renderer)),
      drawsAtWindowSize_(IsSoftware(renderer)),
      textures_(std::make_unique<TextureCache>(renderer, options.contentDir, targetFormat_)),
      content_(options.contentDir) {
    textures_->SetRasterFolder(options.rasterFolder);
}

Renderer::~Renderer() {
    // The engine may be gone already (declared before us): only leave the one still running.
    if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) Uninstall();
    for (DrawEntry& entry : drawList_)
        if (entry.drawable) entry.drawable->renderer_ = nullptr;
    for (Camera* camera : cameras_) camera->renderer_ = nullptr;
    // SDL textures belong to their renderer, so the cache and both kept textures go before it, and
    // the window it draws to goes last.
    textures_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (stillWorld_) SDL_DestroyTexture(stillWorld_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// --- the engine -----------------------------------------------------------------------------

void Renderer::Install(Engine& engine) {
    // A renderer serves one engine at a time, so installing it into another leaves the first.
    if (engine_) Uninstall();
    engine_ = &engine;
    engine.AddSubsystem(*this);
    engine.Provide<Renderer>(this);
    engine.Provide<TextureSource>(textures_.get());
    engine.Provide<RenderContent>(&content_);
}

void Renderer::Uninstall() {
    if (!engine_) return;
    engine_->RemoveSubsystem(*this);
    // Each service is withdrawn only if it is still this renderer's own; one provided by something
    // else in the meantime stays in place.
    if (engine_->Find<Renderer>() == this) engine_->Provide<Renderer>(nullptr);
    if (engine_->Find<TextureSource>() == textures_.get()) engine_->Provide<TextureSource>(nullptr);
    if (engine_->Find<RenderContent>() == &content_) engine_->Provide<RenderContent>(nullptr);
    engine_ = nullptr;
}

// --- registration ---------------------------------------------------------------------------

void Renderer::AddDrawable(WorldDrawable& drawable) {
    // The back pointer doubles as the mark of membership, so adding twice does not draw twice. The
    // creation number is stored once here, while depth and order are read afresh at each sort.
    if (drawable.renderer_ == this) return;
    drawable.renderer_ = this;
    // Placed last; the next sort moves it where it belongs.
    drawList_.push_back({&drawable, 0.0f, 0, drawable.CreationNumber()});
}

void Renderer::RemoveDrawable(WorldDrawable& drawable) {
    if (drawable.renderer_ != this) return;
    drawable.renderer_ = nullptr;
    // The entry is emptied but stays in the list. Adding the drawable again before the next sort
    // appends a new entry beside the hole.
    for (DrawEntry& entry : drawList_)
        if (entry.drawable == &drawable) entry.drawable = nullptr;
    drawListHasHoles_ = true;  // erased at the next sort, so removal costs no shuffle now
}

// Holes wait for the next sort, which runs only when a camera is live, so the list's size may be
// more than the number of drawables.
std::size_t Renderer::DrawableCount() const {
    return static_cast<std::size_t>(
        std::count_if(drawList_.begin(), drawList_.end(), [](const DrawEntry& e) { return e.drawable != nullptr; }));
}

void Renderer::AddCamera(Camera& camera) {
    if (camera.renderer_ == this) return;
    // Leaving the old renderer first keeps a camera in one list at a time, so its single back
    // pointer is enough to clean up by.
    if (camera.renderer_) camera.renderer_->RemoveCamera(camera);
    camera.renderer_ = this;
    cameras_.push_back(&camera);
}

void Renderer::RemoveCamera(Camera& camera) {
    if (camera.renderer_ != this) return;
    camera.renderer_ = nullptr;
    std::erase(cameras_, &camera);
}

// The live camera added earliest wins; a later one is used once those before it are no longer
// live. Null means a frame of background and screen layers alone.
const Camera* Renderer::ActiveCamera() const {
    for (Camera* camera : cameras_)
        if (camera->IsLive()) return camera;
    return nullptr;
}

// Adding a layer again changes nothing, not even its place. Layers draw in the order they were
// added, later ones on top.
void Renderer::AddScreenLayer(ScreenLayer& layer) {
    if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) layers_.push_back(&layer);
}

void Renderer::RemoveScreenLayer(ScreenLayer& layer) { std::erase(layers_, &layer); }

// --- one frame ------------------------------------------------------------------------------

bool Renderer::HasVsync() const {
    // SDL's software renderer may carry the vsync flag over from a vsync hint, but never waits.
    if (drawsAtWindowSize_) return false;
    SDL_RendererInfo info;
    // Asks what SDL granted, which may differ from what the options requested.
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int Renderer::DisplayRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it does not know it, so that falls back to 60 like a failed
    // query.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

SDL_Texture* Renderer::FrameTexture() {
    // Made on first use and kept. After a failure the pointer is still null, so the next call
    // tries again.
    if (!frame_) {
        frame_ =
            SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, kReferenceWidth, kReferenceHeight);
        if (!frame_) {
            LogError(SdlError("cannot make the 720 x 1200 frame texture"));
            return nullptr;
        }
        // Without blending, copying the frame replaces what is beneath whatever its alpha; linear
        // filtering smooths the scaling to the window.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    }
    return frame_;
}

FrameMapping Renderer::WindowMapping() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Adding a half before the floor rounds to the nearest pixel: 12.4 becomes 12 and 12.5 becomes
    // 13. The scale is left unrounded.
    const Letterbox box = Letterbox::Fit(width, height);
    // Whole pixels, so pictures drawn at their raster size land as plain copies.
    return FrameMapping{box.scale, Vec2(std::floor(box.origin.x + 0.5f), std::floor(box.origin.y + 0.5f))};
}

void Renderer::DrawFrame() {
    if (drawsAtWindowSize_) {
        DrawInto(nullptr, WindowMapping());
        if (!captures_.empty()) WriteCaptures();
        // Writing captures redraws the scene into the reference texture and leaves that as the
        // target, so the window has to be selected again before presenting.
        SDL_SetRenderTarget(renderer_, nullptr);
        Present();
        return;
    }
    DrawInto(FrameTexture(), FrameMapping{});
    if (!captures_.empty()) WriteCaptures();
    PresentLetterboxed();
}

// Gathers the whole world as a list of draws before painting any of it, because the list has to be
// compared with the last frame's to decide between composing and copying.
void Renderer::DrawInto(SDL_Texture* target, const FrameMapping& mapping) {
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect frame{SaturatingInt(mapping.origin.x), SaturatingInt(mapping.origin.y), mapping.Width(),
                         mapping.Height()};
    // True when the frame leaves part of the target uncovered: a frame 720 wide at x 140 in a
    // target 1000 wide does, one that fills the target exactly does not.
    const bool bars = frame.x > 0 || frame.y > 0 || frame.w < width || frame.h < height;

    batch_.Clear();
    const Camera* camera = ActiveCamera();
    if (camera) DrawWorld(*camera, mapping);
    // Holds what shapes the composed picture besides the draws themselves; a further input of that
    // kind belongs here and in WorldIsStill.
    const WorldSetting setting{target, width, height, mapping,
                               camera ? camera->Background : Camera::kDefaultBackground};
    // A world seen for the first time is composed straight into the target and recorded. If the
    // next frame matches, it is composed once more into the kept texture, and from the third frame
    // on it is just copied. A world that keeps moving thus does not pay for the texture, and if
    // the texture cannot be made the frame is composed directly.
    SDL_Texture* still = WorldIsStill(setting) ? StillWorld(width, height) : nullptr;
    if (!still) {
        // The kept picture no longer matches, so it must be composed again before its next use.
        stillWorldHolds_ = false;
        ComposeWorld(frame, bars, setting.background);
        lastWorld_ = batch_.Draws();
        lastSetting_ = setting;
    } else {
        if (!stillWorldHolds_) {
            SDL_SetRenderTarget(renderer_, still);
            ComposeWorld(frame, bars, setting.background);
            SDL_SetRenderTarget(renderer_, target);
            stillWorldHolds_ = true;
        }
        // The kept texture has the target's full size and includes the bars, so this one copy
        // replaces all of the world's drawing.
        SDL_RenderCopy(renderer_, still, nullptr, nullptr);
    }
    // Layers stay out of the comparison and are drawn each frame, so they can move over a still
    // world.
    DrawScreenLayers(target, mapping, bars ? &frame : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::ComposeWorld(const SDL_Rect& frame, bool bars, Color background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (bars) {
        // The whole target turns black first; the clip set afterwards keeps the background and
        // sprites out of the bars.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &frame);
    }
    // The result is 0 both when draw 0 covers the frame and when no draw does, so Covers is asked
    // again below to tell these apart. The test for an empty batch has to come before that index.
    const std::size_t first = FirstShownDraw(frame);
    // A picture that covers the frame hides the background and everything drawn before it.
    if (batch_.Draws().empty() || !batch_.Draws()[first].Covers(frame)) {
        SetDrawColor(renderer_, background);
        // The background replaces what the target held, whatever its own alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &frame);
    }
    batch_.Submit(renderer_, first);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// Compares exactly, so the smallest movement counts as a change, and textures by pointer, not by
// their pixels. A field added to SpriteDraw that alters the picture has to be compared here too,
// or a still world would go on showing the old one.
bool SameDraw(const SpriteDraw& a, const SpriteDraw& b) {
    return a.texture == b.texture && a.destination.x == b.destination.x && a.destination.y == b.destination.y &&
           a.destination.w == b.destination.w && a.destination.h == b.destination.h && a.angle == b.angle &&
           a.center.x == b.center.x && a.center.y == b.center.y && a.flip == b.flip && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a && a.opaque == b.opaque;
}

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool Renderer::WorldIsStill(const WorldSetting& setting) const {
    const WorldSetting& last = lastSetting_;
    if (setting.target != last.target || setting.width != last.width || setting.height != last.height ||
        setting.mapping.scale != last.mapping.scale || setting.mapping.origin != last.mapping.origin ||
        !SameColor(setting.background, last.background))
        return false;
    const std::vector<SpriteDraw>& draws = batch_.Draws();
    // The sizes must be compared first: this form of std::equal reads as many elements from the
    // second list as the first one has.
    return draws.size() == lastWorld_.size() && std::equal(draws.begin(), draws.end(), lastWorld_.begin(), SameDraw);
}

SDL_Texture* Renderer::StillWorld(int width, int height) {
    int haveWidth = 0;
    int haveHeight = 0;
    if (stillWorld_ && SDL_QueryTexture(stillWorld_, nullptr, nullptr, &haveWidth, &haveHeight) == 0 &&
        haveWidth == width && haveHeight == height)
        return stillWorld_;
    if (stillWorld_) SDL_DestroyTexture(stillWorld_);
    // A new texture starts with undefined pixels, so it may not be copied until a world has been
    // composed into it.
    stillWorldHolds_ = false;
    stillWorld_ = SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!stillWorld_) {
        LogError(SdlError("cannot make the texture a still world is kept in"));
        return nullptr;
    }
    SDL_SetTextureBlendMode(stillWorld_, SDL_BLENDMODE_NONE);
    return stillWorld_;
}

void Renderer::DrawWorld(const Camera& camera, const FrameMapping& mapping) {
    // Sorting also erases the holes, which is why the loop may use each pointer unchecked.
    // Drawables must not be added or removed while the loop runs: an addition could move the list,
    // and a removal would put a null into it.
    SortDrawList();
    const WorldView view = camera.View().OnTarget(mapping);
    for (const DrawEntry& entry : drawList_) entry.drawable->DrawWorld(view, *textures_, batch_);
}

// Searches from the front of the picture backwards. If draw 6 of 10 covers the frame, the result
// is 6, and draws 0 to 5 are skipped as hidden. With the test `i-- > 0` the unsigned index stops
// at 0 instead of wrapping, and an empty list gives 0.
std::size_t Renderer::FirstShownDraw(const SDL_Rect& frame) const {
    const std::vector<SpriteDraw>& draws = batch_.Draws();
    for (std::size_t i = draws.size(); i-- > 0;)
        if (draws[i].Covers(frame)) return i;
    return 0;
}

// The list stays sorted from one frame to the next and keys change little, so an insertion
// sort is nearly linear; it does not allocate. Many moves (a fresh or shuffled scene) hand over
// to std::sort, which is not stable, but creation numbers make every key distinct.
void Renderer::SortDrawList() {
    // Holes have to go before the keys are read, since each key is asked of the drawable itself.
    if (drawListHasHoles_) {
        std::erase_if(drawList_, [](const DrawEntry& e) { return e.drawable == nullptr; });
        drawListHasHoles_ = false;
    }
    for (DrawEntry& entry : drawList_) {
        const DrawKey key = entry.drawable->GetDrawKey();
        entry.depth = key.depth;
        entry.order = key.order;
    }
    const auto before = [](const DrawEntry& a, const DrawEntry& b) {
        return DrawsBefore(a.depth, a.order, a.creation, b.depth, b.order, b.creation);
    };
    // For 100 drawables the budget is 864 moves, where a fully reversed list would need 4,950. The
    // extra 64 lets short lists finish by insertion: 22 entries need at most 231 moves and have
    // 240.
    const std::size_t moveBudget = 8 * drawList_.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < drawList_.size(); ++i) {
        const DrawEntry item = drawList_[i];
        std::size_t j = i;
        while (j > 0 && before(item, drawList_[j - 1])) {
            drawList_[j] = drawList_[j - 1];
            --j;
            if (++moves > moveBudget) {
                // While entries shift, the item exists only in the local copy and slot j holds a
                // leftover duplicate. Putting it back first keeps std::sort from losing one entry
                // and doubling another.
                drawList_[j] = item;
                std::sort(drawList_.begin(), drawList_.end(), before);
                return;
            }
        }
        drawList_[j] = item;
    }
}

void Renderer::DrawScreenLayers(SDL_Texture* target, const FrameMapping& mapping, const SDL_Rect* clip) {
    for (ScreenLayer* layer : layers_) {
        SDL_SetRenderTarget(renderer_, target);  // a layer may have switched targets
        // Set anew for each layer, so a clip left by one does not cut the next; null lets a layer
        // draw on the whole target.
        SDL_RenderSetClipRect(renderer_, clip);
        layer->DrawScreen(renderer_, mapping);
    }
}

void Renderer::WriteCaptures() {
    // The queue is taken out first because a `done` callback may ask for another capture; that one
    // then waits for the next frame instead of growing the list being walked.
    auto captures = std::move(captures_);
    captures_.clear();
    // Captures are of the reference frame, whatever the window's size.
    SurfacePtr pixels = ReadFrame();
    // All the captures share one read of the frame, and a file that fails does not stop the rest.
    // An error goes to the callback if there is one, else to the log.
    for (PendingCapture& capture : captures) {
        bool ok = false;
        std::string error;
        if (!pixels)
            error = "cannot read the frame back: " + std::string(SDL_GetError());
        else if (IMG_SavePNG(pixels.get(), capture.file.string().c_str()) != 0)
            error = IMG_GetError();
        else
            ok = true;
        if (!ok) error = "cannot write the capture " + capture.file.string() + ": " + error;
        if (capture.done)
            capture.done(ok, ok ? std::string() : error);
        else if (!ok)
            LogWarning(error);
    }
}

void Renderer::PresentLetterboxed() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Letterbox box = Letterbox::Fit(width, height);
    // The clear above has left the window black, so what lies outside this rectangle forms the
    // bars.
    const SDL_FRect destination{box.origin.x, box.origin.y, kReferenceWidth * box.scale, kReferenceHeight * box.scale};
    SDL_RenderCopyF(renderer_, frame_, nullptr, &destination);
    Present();
}

void Renderer::Present() {
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    SDL_RenderPresent(renderer_);
}

// Only queues the request: the file is written, and `done` called, inside the next DrawFrame.
void Renderer::CaptureNextFrame(std::filesystem::path file, CaptureDone done) {
    captures_.push_back({std::move(file), std::move(done)});
}

// --- reading back ---------------------------------------------------------------------------

SurfacePtr Renderer::ReadTarget(SDL_Texture* target, int width, int height) const {
    // RGBA32 means the bytes run R, G, B, A in memory on any machine. The read below uses the
    // surface's own pitch, as its rows may be padded.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        LogWarning(SdlError("cannot make a surface to read pixels into"));
        return nullptr;
    }
    // The caller's target is put back before the result is checked, so a failed read restores it
    // too. A null `target` reads the window.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    const int failed =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    SDL_SetRenderTarget(renderer_, previous);
    if (failed != 0) {
        LogWarning(SdlError("cannot read pixels back"));
        return nullptr;
    }
    return surface;
}

SurfacePtr Renderer::ReadFrame() {
    SDL_Texture* frame = FrameTexture();
    if (!frame) return nullptr;
    // A GPU frame is the reference frame already; the software path drew at the window's size.
    if (drawsAtWindowSize_) DrawInto(frame, FrameMapping{});
    return ReadTarget(frame, kReferenceWidth, kReferenceHeight);
}

SurfacePtr Renderer::ReadWindow() const {
    int width = 0;
    int height = 0;
    // Measured in output pixels, which on a high-DPI display can be more than WindowSize gives.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return ReadTarget(nullptr, width, height);
}

// --- the window -----------------------------------------------------------------------------

bool Renderer::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Renderer::ToggleFullscreen() {
    // Desktop fullscreen keeps the display's own mode, so the window takes on its size; 0 returns
    // to a plain window.
    const Uint32 next = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, next) != 0) {
        LogWarning(SdlError(next ? "cannot go fullscreen" : "cannot leave fullscreen"));
        return false;
    }
    return true;
}

glm::ivec2 Renderer::WindowSize() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// Worked out in window units, not output pixels, so on a high-DPI display it can differ from the
// mapping the frame is drawn with.
Letterbox Renderer::GetLetterbox() const {
    const glm::ivec2 size = WindowSize();
    return Letterbox::Fit(size.x, size.y);
}

}  // namespace engine
