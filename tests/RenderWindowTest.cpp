/*
 * Checks the renderer end to end by drawing small scenes and reading pixels back. Most tests use
 * the RenderScene fixture, add a camera and perhaps a sprite or layer, run a frame, then compare
 * single pixels with flat colours. Two coordinate systems are in play: ReadWindow() gives real
 * window pixels, while Frame() and captured files use the 720 × 1200 reference frame. Expected
 * positions follow from 60 reference pixels per world unit around the centre (360, 600), with y up
 * in the world and down in the image.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/TextureSource.h"
#include "support/RenderScene.h"

namespace {

using namespace testing_support;

// --- the window and its letterbox -----------------------------------------------------------

struct LetterboxCase {
    // Doubles as the test's name suffix, so it must be unique in the suite and hold only
    // characters GoogleTest accepts in names.
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> bars;   // window pixels that must be black
    std::vector<std::pair<int, int>> frame;  // window pixels that show the reference frame
    // Top-left corner of the frame in window pixels, half the space left over: (900 − 450) / 2 =
    // 225.
    engine::Vec2 origin;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LetterboxCase; otherwise a failure prints the parameter as raw bytes.
void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.name << ": " << c.width << " x " << c.height << " window, frame from (" << c.origin.x << ", "
         << c.origin.y << "), bars at";
    for (const auto& [x, y] : c.bars) *out << " (" << x << ", " << y << ")";
    *out << ", frame at";
    for (const auto& [x, y] : c.frame) *out << " (" << x << ", " << y << ")";
}

// RenderScene is already a test fixture, so just the parameter interface is mixed in;
// TestWithParam would bring a second ::testing::Test base.
struct LetterboxTest : RenderScene, ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(LetterboxTest, FrameIsFittedAndCentredWithBlackBars) {
    const LetterboxCase& c = GetParam();
    OpenRenderer(c.width, c.height);
    // With no sprites, the camera's red fills the whole frame, so a sampled pixel is either red
    // (frame) or black (bar). The samples lie a few pixels either side of each edge: 220 and 230
    // around 225, 670 and 680 around 675.
    AddCamera({0, 0}, 20, kRed);
    engine.RunFrame(1.0f / 60.0f);
    const Pixels window(renderer->ReadWindow());
    // Stops here on a failed read, since the pixel checks below need an image.
    ASSERT_TRUE(window.Valid());
    EXPECT_EQ(window.Width(), c.width);
    EXPECT_EQ(window.Height(), c.height);
    for (auto [x, y] : c.bars) EXPECT_EQ(window.At(x, y), kBlack) << "bar at " << x << ", " << y;
    for (auto [x, y] : c.frame) EXPECT_EQ(window.At(x, y), kRed) << "frame at " << x << ", " << y;
    EXPECT_EQ(renderer->WindowSize(), glm::ivec2(c.width, c.height));
    EXPECT_FLOAT_EQ(renderer->GetLetterbox().origin.x, c.origin.x);
    EXPECT_FLOAT_EQ(renderer->GetLetterbox().origin.y, c.origin.y);
}

// 900 × 750 fits the frame at 450 × 750 from x = 225; 450 × 1000 at 450 × 750 from y = 125.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(LetterboxCase{"WideWindowBarsLeftAndRight",
                                    900,
                                    750,
                                    {{5, 375}, {220, 10}, {680, 740}, {895, 375}},
                                    {{230, 375}, {450, 5}, {670, 745}},
                                    {225, 0}},
                      LetterboxCase{"TallWindowBarsAboveAndBelow",
                                    450,
                                    1000,
                                    {{225, 5}, {5, 120}, {445, 880}, {225, 995}},
                                    {{225, 130}, {5, 500}, {445, 870}},
                                    {0, 125}},
                      LetterboxCase{"ExactFitNoBars", 450, 750, {}, {{1, 1}, {448, 748}, {225, 375}}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererCreateTest, ReportsWhyItCannotOpen) {
    std::string error;
    engine::RendererOptions options;
    options.headless = true;
    // The size is refused with its own message even when video is down, so this half can run in
    // any process.
    options.windowWidth = 0;
    EXPECT_EQ(engine::Renderer::Create(options, error), nullptr);
    EXPECT_NE(error.find("window size"), std::string::npos) << error;

    // The second failure can be provoked only while SDL video is down, and another test in the
    // same process may have started it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video is up in this process";
    options.windowWidth = 450;
    // Emptied so that the text searched below can come only from the second call.
    error.clear();
    EXPECT_EQ(engine::Renderer::Create(options, error), nullptr);
    EXPECT_NE(error.find("video"), std::string::npos) << error;
}

TEST(RendererChoiceTest, SoftwareWhenAskedOrHeadlessAndItSaysWhy) {
    // Create() does not start video itself, so it must be up first. Declared outside the loop,
    // this outlives the renderer made in each pass.
    SdlVideo video;
    ASSERT_TRUE(video.ok);
    struct Case {
        engine::RendererChoice choice;
        const char* says;
    };
    for (const Case& c : {Case{engine::RendererChoice::Software, "software, as asked"},
                          Case{engine::RendererChoice::Auto, "software, headless"}}) {
        engine::RendererOptions options;
        options.headless = true;
        options.choice = c.choice;
        std::string error;
        auto renderer = engine::Renderer::Create(options, error);
        ASSERT_TRUE(renderer) << error;
        EXPECT_EQ(renderer->BackEndChoice(), c.says);
        EXPECT_TRUE(renderer->DrawsAtWindowSize());
        EXPECT_FALSE(renderer->HasVsync()) << "the software renderer never waits: the frame loop paces it";
    }
}

using RendererTest = RenderScene;

TEST_F(RendererTest, InstallProvidesItsServicesAndUninstallWithdrawsThem) {
    EXPECT_EQ(engine.Find<engine::Renderer>(), renderer.get());
    EXPECT_EQ(engine.Find<engine::TextureSource>(), &renderer->Textures());
    EXPECT_EQ(engine.Find<engine::RenderContent>(), &renderer->Content());

    // The capture serves as a probe: it is requested after Uninstall(), so its callback could run
    // only if the frame still reached the renderer.
    bool captured = false;
    renderer->Uninstall();
    renderer->CaptureNextFrame(content.Root() / "never.png", [&](bool, std::string) { captured = true; });
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(captured) << "an uninstalled renderer is not called by the frame";
    EXPECT_EQ(engine.Find<engine::Renderer>(), nullptr);
    EXPECT_EQ(engine.Find<engine::TextureSource>(), nullptr);
    EXPECT_EQ(engine.Find<engine::RenderContent>(), nullptr);
}

TEST_F(RendererTest, RendererMayCloseBeforeTheSpritesAndCamerasItDraws) {
    auto& camera = AddCamera();
    auto& sprite = AddSprite("red.png", {0, 0, 0});
    // A sprite at the world origin lands on the middle of the reference frame, 720 / 2 and 1200 /
    // 2.
    EXPECT_EQ(Frame().At(360, 600), kRed);
    EXPECT_EQ(sprite.ShownIn(), renderer.get());
    // Closing must both clear the sprite's link to the renderer and withdraw the service, without
    // an Uninstall() call first.
    renderer.reset();
    EXPECT_EQ(sprite.ShownIn(), nullptr);
    EXPECT_EQ(engine.Find<engine::Renderer>(), nullptr);
    // Disabling and removing are the steps that would follow a stale renderer pointer, so they run
    // after the close on purpose.
    sprite.SetEnabled(false);
    camera.SetEnabled(false);
    sprite.GetEntity().Remove();
    engine.RunFrame(1.0f / 60.0f);  // nothing left pointing at the closed renderer
}

TEST_F(RendererTest, ToggleFullscreenGoesAndComesBack) {
    ASSERT_FALSE(renderer->IsFullscreen());
    // A refusal on the first toggle is a limit of the driver and skips the test; once it has
    // worked, failing to come back is an error.
    if (!renderer->ToggleFullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    EXPECT_TRUE(renderer->IsFullscreen());
    EXPECT_TRUE(renderer->ToggleFullscreen());
    EXPECT_FALSE(renderer->IsFullscreen());
}

// --- drawing at the window's size ---------------------------------------------------------

TEST_F(RendererTest, SoftwareDrawingGoesStraightIntoTheWindowAsPlainCopies) {
    ASSERT_TRUE(renderer->DrawsAtWindowSize()) << "the offscreen driver has only the software renderer";
    content.WriteText("square.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                    R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
    AddCamera();
    // The position is chosen to miss whole pixels: the left edge falls at 486 × 0.625 = 303.75 and
    // the top at 783 × 0.625 = 489.375, so the whole-number checks below hold only if the
    // placement is rounded.
    AddSprite("square.svg", {3.1f, -4.05f, 0});  // reference 486..606 × 783..903; ×0.625 in the window
    engine.RunFrame(1.0f / 60.0f);

    const auto& draws = renderer->LastWorldBatch().Draws();
    ASSERT_EQ(draws.size(), 1u);
    const SDL_FRect& placed = draws[0].destination;
    EXPECT_EQ(placed.w, 75.0f) << "120 reference pixels at the window's 0.625";
    EXPECT_EQ(placed.h, 75.0f);
    EXPECT_EQ(placed.x, std::round(placed.x)) << "whole pixels";
    EXPECT_EQ(placed.y, std::round(placed.y));
    int width = 0;
    int height = 0;
    // Asks SDL for the texture's real size; equal to the destination size, it means one texel per
    // window pixel.
    SDL_QueryTexture(draws[0].texture, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 75) << "rasterised at the drawn size: a copy, not a stretch";
    EXPECT_EQ(height, 75);
    // The red rectangle fills the whole viewBox, so no pixel of the texture is see-through.
    EXPECT_TRUE(draws[0].opaque);

    const Pixels window(renderer->ReadWindow());
    ASSERT_TRUE(window.Valid());
    // The sprite's centre is at 546 × 0.625 ≈ 341 and 843 × 0.625 ≈ 526; 301 and 486 lie just
    // outside its left and top edges.
    EXPECT_EQ(window.At(341, 526), kRed);
    EXPECT_EQ(window.At(301, 526), kGrey) << "left of the sprite";
    EXPECT_EQ(window.At(341, 486), kGrey) << "above the sprite";
    EXPECT_EQ(Frame().At(546, 843), kRed) << "the reference frame still shows the same";
}

// --- screen layers --------------------------------------------------------------------------

// Fills a rectangle of the reference frame with one colour.
struct FillLayer : engine::ScreenLayer {
    FillLayer(SDL_Rect rect, Rgb color) : rect(rect), color(color) {}
    void DrawScreen(SDL_Renderer* target, const engine::FrameMapping& frame) override {
        // The corner goes through the full mapping, but width and height are only scaled, as an
        // offset would distort them: at 0.625 a 60 × 200 rectangle becomes 37.5 × 125.
        const engine::Vec2 corner = frame.ToTarget({rect.x, rect.y});
        const SDL_FRect placed{corner.x, corner.y, rect.w * frame.scale, rect.h * frame.scale};
        // The draw colour is state of the SDL renderer that other drawing may change, so it is set
        // on each call.
        SDL_SetRenderDrawColor(target, color.r, color.g, color.b, 255);
        SDL_RenderFillRectF(target, &placed);
        ++calls;
    }
    SDL_Rect rect;
    Rgb color;
    int calls = 0;
};

TEST_F(RendererTest, ScreenLayersDrawOverTheWorldInTheOrderAdded) {
    AddCamera();
    AddSprite("red.png", {0, 0, -50});  // as near as can be: layers still cover it
    // The layers span x 300..360 and 330..390, over a sprite spanning 300..420. So 310 meets the
    // first alone, 340 both, and 400 neither.
    FillLayer first({300, 500, 60, 200}, kGreen);
    FillLayer second({330, 500, 60, 200}, kBlue);
    renderer->AddScreenLayer(first);
    renderer->AddScreenLayer(second);
    Pixels frame = Frame();
    EXPECT_EQ(frame.At(310, 600), kGreen);
    EXPECT_EQ(frame.At(340, 600), kBlue) << "the later layer is on top";
    EXPECT_EQ(frame.At(400, 600), kRed) << "the world shows where no layer draws";

    renderer->RemoveScreenLayer(second);
    // Counts are taken just before the frame and compared as differences, so draws made by the
    // earlier Frame() do not matter.
    const int firstCalls = first.calls;
    const int secondCalls = second.calls;
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(first.calls, firstCalls + 1) << "drawn once a frame";
    EXPECT_EQ(second.calls, secondCalls) << "a removed layer is not drawn";
    EXPECT_EQ(Frame().At(340, 600), kGreen);
}

// --- capture --------------------------------------------------------------------------------

TEST_F(RendererTest, CaptureWritesTheNextFrameAsAReferenceSizedPng) {
    AddCamera();
    AddSprite("red.png", {3, -4, 0});  // covers reference pixels 480..600 × 780..900
    FillLayer layer({0, 0, 100, 100}, kBlue);
    renderer->AddScreenLayer(layer);
    const auto file = content.Root() / "shot.png";
    // A list rather than a flag, so that a repeated report would show up.
    std::vector<std::pair<bool, std::string>> reports;
    renderer->CaptureNextFrame(file, [&](bool ok, std::string error) { reports.emplace_back(ok, error); });
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the frame is drawn";

    engine.RunFrame(1.0f / 60.0f);
    // The second frame would reveal a capture that stays armed after it was served.
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_EQ(reports.size(), 1u) << "one capture, one report";
    EXPECT_TRUE(reports[0].first) << reports[0].second;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks the surface format from the file, so it is converted to a known byte order
    // before pixels are compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the assertion below, which leaves the function when it fails.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // SurfacePtr takes over the converted surface, so there is no SDL_FreeSurface for it here.
    const Pixels image{engine::SurfacePtr(rgba)};
    EXPECT_EQ(image.Width(), 720);
    EXPECT_EQ(image.Height(), 1200);
    // The sprite's centre: 360 + 3 × 60 = 540 and 600 + 4 × 60 = 840.
    EXPECT_EQ(image.At(540, 840), kRed) << "the world";
    EXPECT_EQ(image.At(50, 50), kBlue) << "the screen layers";
    EXPECT_EQ(image.At(300, 300), kGrey) << "the background";
}

TEST_F(RendererTest, CaptureIntoAMissingFolderFailsAndSaysWhy) {
    AddCamera();
    const auto folder = content.Root() / "no" / "such";
    // The checks inside the callback prove nothing if it never runs; this flag makes that case
    // fail.
    bool called = false;
    renderer->CaptureNextFrame(folder / "shot.png", [&](bool ok, std::string error) {
        called = true;
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    });
    engine::LogCapture log;
    // Given no callback, this request has only the log for its failure. Both requests are served
    // by the one frame below, and the single log line expected also shows that the failure handed
    // to a callback is not logged as well.
    renderer->CaptureNextFrame(folder / "quiet.png");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the caller decides where folders are made";
    ASSERT_EQ(log.Lines().size(), 1u) << "a capture nobody listens to logs its failure";
    EXPECT_TRUE(log.Contains("quiet.png"));
}

}  // namespace
