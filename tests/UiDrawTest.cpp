/*
 * Draws canvases into a test screen and checks the result by pixel, by the texture sizes asked for
 * and by the count of text renders. Where nothing is drawn the 720 × 1200 frame is black.
 * screen.Draw(ui) shows the current state of the components, so a test can change a field and draw
 * again; frames are run only where time or input matters. StripeTextures is a texture source whose
 * picture tells cutting from squeezing, and two tests near the end work with real font and image
 * files in temporary folders.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/TextureSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GamePaths.h"

namespace {

using engine::Color;
using engine::Vec2;

// Each channel within 2 of the expected byte.
void ExpectPixel(SDL_Color actual, int r, int g, int b, const char* note = "") {
    SCOPED_TRACE(note);
    // The margin absorbs rounding in blending and tinting: half of 255 is 127.5, for which the
    // tests write 128. Alpha is not compared.
    EXPECT_NEAR(actual.r, r, 2);
    EXPECT_NEAR(actual.g, g, 2);
    EXPECT_NEAR(actual.b, b, 2);
}

// A texture source like the renderer's: one picture of four vertical stripes, red, green,
// blue and white, for any path; it remembers the sizes it was asked for.
class StripeTextures : public engine::TextureSource {
public:
    explicit StripeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StripeTextures() override {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* GetTexture(const std::string& path, int width, int height) override {
        asked.push_back(path + " " + std::to_string(width) + "x" + std::to_string(height));
        // Made at the first request and shared by every path after that, so tests tell sprites
        // apart by the asked list and not by their pixels.
        if (!texture_) Make();
        return texture_;
    }
    float AspectRatio(const std::string&) override { return 4.0f; }
    std::vector<std::string> asked;

private:
    void Make() {
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, and the
        // colours below are mapped through the same format.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_RGBA32);
        const Uint32 colours[4] = {
            SDL_MapRGBA(surface->format, 255, 0, 0, 255), SDL_MapRGBA(surface->format, 0, 255, 0, 255),
            SDL_MapRGBA(surface->format, 0, 0, 255, 255), SDL_MapRGBA(surface->format, 255, 255, 255, 255)};
        for (int stripe = 0; stripe < 4; ++stripe) {
            const SDL_Rect area{stripe * 10, 0, 10, 10};
            SDL_FillRect(surface, &area, colours[stripe]);
        }
        texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
};

struct UiDrawTest : ui_testing::UiFixture {
    engine::Entity& canvas = AddCanvas("Canvas");

    engine::Image& AddImage(const std::string& name, engine::Entity& parent, Vec2 topLeft, Vec2 size, Color color) {
        auto& image = AddElement(name, parent, topLeft, size).AddComponent<engine::Image>();
        image.Color = color;
        return image;
    }
};

// --- images ------------------------------------------------------------------------------------

TEST_F(UiDrawTest, FillAmountCropsAPlainImageFromTheLeft) {
    auto& image = AddImage("Bar", canvas, {100, 100}, {200, 100}, Color::Hex(0xFF0000FF));
    struct Case {
        float fill;
        int lastLitX;  // the last column inside the rect that shows red
    };
    // The last lit column is 100 + 200 × fill − 1, so a fill of 0.25 gives 149. At 0 no column may
    // be lit, which −1 expresses, and 1.5 counts as a full bar.
    const std::vector<Case> cases{{1.0f, 299}, {0.5f, 199}, {0.25f, 149}, {0.0f, -1}, {1.5f, 299}};
    for (const auto& c : cases) {
        SCOPED_TRACE("fill " + std::to_string(c.fill));
        image.FillAmount = c.fill;
        screen.Draw(ui);
        // Steps of 7 land on column 149 itself and then on 156, but around half fill they land on
        // 198 and 205, so the edge is pinned only to within a few pixels there.
        for (int x = 100; x < 300; x += 7) {
            const bool lit = screen.Pixel(x, 150).r > 128;
            EXPECT_EQ(lit, x <= c.lastLitX) << "x " << x;
        }
        EXPECT_EQ(screen.Pixel(150, 99).r, 0) << "nothing above the rect";
    }
}

TEST_F(UiDrawTest, FillAmountCutsASpriteInsteadOfSqueezingIt) {
    StripeTextures stripes(screen.Renderer());
    engine.Provide<engine::TextureSource>(&stripes);
    // Each stripe is 100 pixels wide in the full rect: red from 100, green from 200, blue from
    // 300, white from 400. Cutting at half keeps red and green. Squeezing would make four stripes
    // of 50 pixels, with blue at 220 and white at 290.
    auto& image = AddImage("Gauge", canvas, {100, 100}, {400, 100}, Color::White());
    image.Sprite.path = "sprites/ui/gauge.svg";
    image.FillAmount = 0.5f;
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(124, 150), 255, 0, 0);
    ExpectPixel(screen.Pixel(220, 150), 0, 255, 0, "a squeezed picture would show blue here");
    ExpectPixel(screen.Pixel(290, 150), 0, 255, 0);
    ExpectPixel(screen.Pixel(320, 150), 0, 0, 0);
    ASSERT_FALSE(stripes.asked.empty());
    EXPECT_EQ(stripes.asked.back(), "sprites/ui/gauge.svg 400x100") << "asked for the whole rect's size";
    // The engine belongs to the fixture and outlives stripes, which is a local, so the pointer is
    // withdrawn before the body ends.
    engine.Provide<engine::TextureSource>(nullptr);
}

TEST_F(UiDrawTest, CrossFadeAlphaRunsOnRealTimeWhileTheGameIsFrozen) {
    struct Case {
        const char* name;
        bool ignoreTimeScale;
        float timeScale;
        float alphaAfterQuarterSecond;
        float alphaAfterASecondMore;
    };
    // Five frames of 0.05 s are 0.25 s, half of the 0.5 s fade, so alpha is 0.5. At half speed
    // 0.125 s of game time have passed, a quarter of the fade, which leaves 0.75; one more second
    // brings the total to 0.625 s, past the end.
    const std::vector<Case> cases{
        {"real time, frozen game", true, 0.0f, 0.5f, 0.0f},
        {"game time, frozen game", false, 0.0f, 1.0f, 1.0f},
        {"game time, running game", false, 1.0f, 0.5f, 0.0f},
        {"game time, half speed", false, 0.5f, 0.75f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& image = AddImage(c.name, canvas, {0, 0}, {720, 1200}, Color::White());
        engine.RunFrame(0.05f);
        engine::Time::SetScale(c.timeScale);
        image.CrossFadeAlpha(0.0f, 0.5f, c.ignoreTimeScale);
        for (int i = 0; i < 5; ++i) engine.RunFrame(0.05f);
        EXPECT_NEAR(image.FadeAlpha(), c.alphaAfterQuarterSecond, 1e-4f);
        screen.Draw(ui);
        EXPECT_NEAR(screen.Pixel(360, 600).r, 255.0f * c.alphaAfterQuarterSecond, 2.0f)
            << "the fade reaches the pixels";
        for (int i = 0; i < 20; ++i) engine.RunFrame(0.05f);
        EXPECT_FLOAT_EQ(image.FadeAlpha(), c.alphaAfterASecondMore);
        EXPECT_EQ(image.IsFading(), c.alphaAfterASecondMore > 0.0f) << "a frozen fade is still under way";
        // The frozen game-time row leaves its picture white and opaque. If it stayed active, the
        // next row's half-faded picture would be drawn over white and read 255 instead of 128.
        image.GetEntity().SetActive(false);
        // The scale is static and would carry over into the next row and into other tests.
        engine::Time::SetScale(1.0f);
    }
}

// --- fading groups and order -------------------------------------------------------------------

TEST_F(UiDrawTest, FadingGroupAlphaMultipliesDownTheTree) {
    auto& outer = AddElement("Outer", canvas, {0, 0}, {720, 1200});
    auto& outerGroup = outer.AddComponent<engine::FadingGroup>();
    auto& inner = AddElement("Inner", outer, {0, 0}, {720, 1200});
    auto& innerGroup = inner.AddComponent<engine::FadingGroup>();
    auto& image = AddImage("Picture", inner, {100, 100}, {100, 100}, Color::White());
    struct Case {
        float outer;
        float inner;
        float image;
        bool innerEnabled;
        int expected;
    };
    // Expected bytes are 255 times the product of the alphas: 0.5 × 0.5 gives 63.75, written as
    // 64. A disabled group counts as 1, so that row stays at 128, and an alpha of 2 is held to 1.
    const std::vector<Case> cases{
        {1.0f, 1.0f, 1.0f, true, 255}, {0.5f, 1.0f, 1.0f, true, 128},  {0.5f, 0.5f, 1.0f, true, 64},
        {1.0f, 0.5f, 0.5f, true, 64},  {0.5f, 0.5f, 1.0f, false, 128}, {0.0f, 1.0f, 1.0f, true, 0},
        {2.0f, 1.0f, 1.0f, true, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer) + " " + std::to_string(c.inner) + " " + std::to_string(c.image));
        outerGroup.Alpha = c.outer;
        innerGroup.Alpha = c.inner;
        innerGroup.SetEnabled(c.innerEnabled);
        image.Color.a = c.image;
        screen.Draw(ui);
        ExpectPixel(screen.Pixel(150, 150), c.expected, c.expected, c.expected);
    }
}

TEST_F(UiDrawTest, CanvasesDrawBySortOrderThenCreationAndChildrenInOrder) {
    auto& second = AddCanvas("Second");
    auto& red = AddImage("Red", canvas, {0, 0}, {720, 1200}, Color::Hex(0xFF0000FF));
    auto& blue = AddImage("Blue", second, {0, 0}, {720, 1200}, Color::Hex(0x0000FFFF));
    AddImage("GreenOverRed", red.GetEntity(), {10, 10}, {10, 10}, Color::Hex(0x00FF00FF));
    (void)blue;
    struct Case {
        int first;
        int second;
        int r, b;
    };
    // With equal orders the canvas created later is on top, so 0 and 0 show blue. Otherwise the
    // higher order wins, also below zero: −5 lies over −6 and shows red.
    const std::vector<Case> cases{{0, 0, 0, 255}, {1, 0, 255, 0}, {0, 1, 0, 255}, {-5, -6, 255, 0}};
    for (const auto& c : cases) {
        canvas.GetComponent<engine::Canvas>()->SortOrder = c.first;
        second.GetComponent<engine::Canvas>()->SortOrder = c.second;
        screen.Draw(ui);
        SCOPED_TRACE(std::to_string(c.first) + " vs " + std::to_string(c.second));
        ExpectPixel(screen.Pixel(400, 400), c.r, 0, c.b);
    }
    second.SetActive(false);
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(15, 15), 0, 255, 0, "a child draws over its parent");
}

TEST_F(UiDrawTest, TheCanvasScaleMapsUnitsToReferencePixels) {
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.ScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // 720 / 360 and 1200 / 600 are both 2, so the result does not depend on how the scaler weighs
    // width against height. The square from 50 to 100 units covers pixels 100 to 200, and the
    // checks stay a pixel or two off its edges.
    scaler.ReferenceResolution = {360, 600};  // everything twice as large
    AddImage("Square", canvas, {50, 50}, {50, 50}, Color::White());
    screen.Draw(ui);
    EXPECT_EQ(screen.Pixel(99, 150).r, 0);
    EXPECT_EQ(screen.Pixel(101, 101).r, 255);
    EXPECT_EQ(screen.Pixel(198, 198).r, 255);
    EXPECT_EQ(screen.Pixel(201, 150).r, 0);
}

// --- buttons -----------------------------------------------------------------------------------

TEST_F(UiDrawTest, AButtonTintsItsImageForItsState) {
    auto& entity = AddElement("Button", canvas, {100, 100}, {200, 100});
    auto& image = entity.AddComponent<engine::Image>();
    // Unequal channels show that the state's colour multiplies the image's own: 255, 255, 128
    // becomes 128, 128, 64 at half and 64, 64, 32 at a quarter.
    image.Color = Color::Hex(0xFFFF80FF);
    auto& button = entity.AddComponent<engine::Button>();
    button.NormalColor = Color::White();
    button.PressedColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    button.DisabledColor = Color{0.25f, 0.25f, 0.25f, 1.0f};

    script.Hold(2, 4, {150, 150});
    RunTo(1);
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(150, 150), 255, 255, 128);
    RunTo(2);
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(150, 150), 128, 128, 64, "pressed");
    RunTo(4);
    button.Interactable = false;
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(150, 150), 64, 64, 32, "disabled");
    // If a tint were written into image.Color, the tints would pile up and this last reading would
    // come out darker than the first.
    button.Interactable = true;
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(150, 150), 255, 255, 128, "normal again");
}

TEST_F(UiDrawTest, AButtonShowsItsStateSpritesWhenItHasThem) {
    StripeTextures stripes(screen.Renderer());
    engine.Provide<engine::TextureSource>(&stripes);
    auto& entity = AddElement("Button", canvas, {100, 100}, {200, 100});
    entity.AddComponent<engine::Image>().Sprite.path = "sprites/ui/button.svg";
    auto& button = entity.AddComponent<engine::Button>();
    button.DisabledColor = Color::White();
    button.DisabledSprite.path = "sprites/ui/button_off.svg";
    button.Interactable = false;
    screen.Draw(ui);
    ASSERT_FALSE(stripes.asked.empty());
    // The source hands out the same stripes for both paths, so the check reads which path was
    // asked for last.
    EXPECT_EQ(stripes.asked.back(), "sprites/ui/button_off.svg 200x100");
    button.Interactable = true;
    screen.Draw(ui);
    EXPECT_EQ(stripes.asked.back(), "sprites/ui/button.svg 200x100") << "no pressed sprite: the image's own";
    engine.Provide<engine::TextureSource>(nullptr);
}

// --- text --------------------------------------------------------------------------------------

struct LitColumns {
    // Both stay at -1 when nothing in the region is lit.
    int first = -1;
    int last = -1;
};

// Finds the leftmost and rightmost columns with any colour, counted from x and not from the
// screen's edge. The region comes as rows of four bytes a pixel: in a width of 500, column 3 of
// row 2 starts at byte (2 × 500 + 3) × 4 = 4012. The fourth byte is not looked at, so alpha alone
// does not make a pixel lit.
LitColumns LitColumnsOf(const ui_testing::ScreenTarget& screen, int x, int y, int width, int height) {
    const std::string bytes = screen.Region(x, y, width, height);
    LitColumns found;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::size_t i = static_cast<std::size_t>((row * width + column) * 4);
            if (!bytes[i] && !bytes[i + 1] && !bytes[i + 2]) continue;
            if (found.first < 0 || column < found.first) found.first = column;
            found.last = std::max(found.last, column);
        }
    return found;
}

// The render count separates changes that need a new text texture from those that do not: it is 1
// after the first draw, 2 after the text changes, still 2 after the colour changes, and 3 once the
// label is bold.
TEST_F(UiDrawTest, ALabelDrawsItsTextAndSetTextChangesIt) {
    auto& label = AddElement("Score", canvas, {0, 500}, {720, 200}).AddComponent<engine::TextLabel>();
    label.Text = "Tiderun";
    label.FontSize = 64;
    screen.Draw(ui);
    const int litBefore = screen.LitPixels(0, 500, 720, 200);
    EXPECT_GT(litBefore, 500);
    EXPECT_EQ(screen.LitPixels(0, 0, 720, 490), 0) << "nothing outside the label's rows";
    const std::string before = screen.Region(0, 500, 720, 200);
    EXPECT_EQ(ui.TextRenderCount(), 1u);

    screen.Draw(ui);
    EXPECT_EQ(ui.TextRenderCount(), 1u) << "unchanged text is drawn from the cache";
    EXPECT_EQ(screen.Region(0, 500, 720, 200), before);

    label.SetText("GAME OVER 12345");
    screen.Draw(ui);
    EXPECT_EQ(ui.TextRenderCount(), 2u);
    EXPECT_NE(screen.Region(0, 500, 720, 200), before);
    EXPECT_GT(screen.LitPixels(0, 500, 720, 200), litBefore) << "longer text lights more pixels";

    label.Color = Color::Hex(0xFF0000FF);
    screen.Draw(ui);
    EXPECT_EQ(ui.TextRenderCount(), 2u) << "a colour change is a tint, not a new texture";
    const LitColumns columns = LitColumnsOf(screen, 0, 500, 720, 200);
    // Black pixels have no green either, so without this check a label that drew nothing would
    // pass the loop below.
    ASSERT_GE(columns.first, 0);
    const std::string red = screen.Region(0, 500, 720, 200);
    for (std::size_t i = 0; i < red.size(); i += 4) ASSERT_EQ(red[i + 1], 0) << "no green in red text";

    label.Bold = true;
    screen.Draw(ui);
    EXPECT_EQ(ui.TextRenderCount(), 3u);
}

TEST_F(UiDrawTest, LabelAlignmentPlacesTheTextAcrossItsRect) {
    auto& label = AddElement("Line", canvas, {100, 300}, {500, 100}).AddComponent<engine::TextLabel>();
    label.Text = "Hi";
    label.FontSize = 40;
    struct Case {
        engine::TextAlignment alignment;
        int firstMin, firstMax, lastMin, lastMax;  // lit columns, relative to the rect
    };
    // The ranges leave room for the glyphs' own margins and widths. Centred text is bounded evenly
    // about column 250, the middle of the 500-pixel rect.
    const std::vector<Case> cases{
        {engine::TextAlignment::Left, 0, 10, 0, 120},
        {engine::TextAlignment::Center, 180, 250, 250, 320},
        {engine::TextAlignment::Right, 380, 499, 490, 499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label.Alignment = c.alignment;
        screen.Draw(ui);
        const LitColumns columns = LitColumnsOf(screen, 100, 300, 500, 100);
        EXPECT_GE(columns.first, c.firstMin);
        EXPECT_LE(columns.first, c.firstMax);
        EXPECT_GE(columns.last, c.lastMin);
        EXPECT_LE(columns.last, c.lastMax);
    }
}

TEST_F(UiDrawTest, WithoutAFontLabelsDrawNothingAndSaySoOnce) {
    // Capturing starts before the folders change, so a warning is caught whether it comes then or
    // at the first draw.
    engine::LogCapture log;
    ui.SetFontFolders({"/nonexistent/tiderun-fonts"}, "install the fonts");
    auto& label = AddElement("Title", canvas, {0, 0}, {720, 200}).AddComponent<engine::TextLabel>();
    label.Text = "Tiderun";
    screen.Draw(ui);
    screen.Draw(ui);
    label.SetText("Still nothing");
    screen.Draw(ui);
    EXPECT_EQ(screen.LitPixels(0, 0, 720, 200), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/tiderun-fonts/DejaVuSans.ttf"));
    EXPECT_TRUE(log.Contains("/nonexistent/tiderun-fonts/DejaVuSans-Bold.ttf"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "(install the fonts)"));
}

TEST(FontLibrary, TheGamesFontVariableComesFirstAndBoldFallsBackToTheSystemFace) {
    const auto folder = std::filesystem::temp_directory_path() / ("tiderun_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu";
    // Only the regular face goes into the folder, so the bold one has to be found in the system
    // folder. copy_file throws when the system has no DejaVu Sans at that place, and the test then
    // fails.
    std::filesystem::copy_file(system / "DejaVuSans.ttf", folder / "DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    setenv("TIDERUN_FONT_DIR", folder.c_str(), 1);
    const auto folders = game::FontFolders();
    // The folders are already held in a local by now. With the variable cleared, the later
    // FontFolders call sees the system folder alone, and no other test inherits the setting.
    unsetenv("TIDERUN_FONT_DIR");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], folder);

    engine::FontLibrary fonts(folders);
    EXPECT_EQ(fonts.FileFor(false), folder / "DejaVuSans.ttf");
    EXPECT_EQ(fonts.FileFor(true), system / "DejaVuSans-Bold.ttf");
    EXPECT_NE(fonts.Get(false, 24), nullptr);
    EXPECT_EQ(fonts.Get(false, 24), fonts.Get(false, 24)) << "one open face per size";
    EXPECT_EQ(game::FontFolders().size(), 1u) << "without the variable only the system folder";
    std::filesystem::remove_all(folder);
}

// --- sprites without a renderer's texture source -----------------------------------------------

TEST_F(UiDrawTest, WithoutATextureSourceSpritesLoadFromTheContentFolder) {
    const auto folder = std::filesystem::temp_directory_path() / ("tiderun_ui_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sprites");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 100, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (folder / "sprites" / "block.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    ui.SetContentFolder(folder);
    AddImage("Block", canvas, {100, 100}, {100, 100}, Color::White()).Sprite.path = "sprites/block.png";
    AddImage("Missing", canvas, {300, 100}, {100, 100}, Color::White()).Sprite.path = "sprites/none.png";
    engine::LogCapture log;
    screen.Draw(ui);
    // The second draw would repeat the warning if the failed load were not remembered.
    screen.Draw(ui);
    ExpectPixel(screen.Pixel(150, 150), 0, 200, 100);
    ExpectPixel(screen.Pixel(350, 150), 0, 0, 0, "a sprite that does not load draws nothing");
    ASSERT_EQ(log.Lines().size(), 1u) << "one line per missing file";
    EXPECT_TRUE(log.Contains((folder / "sprites" / "none.png").string()));

    engine::FallbackTextures textures(folder);
    // The 40 × 10 file gives 4. The ratio is available before a renderer is known, while
    // GetTexture needs one and returns null.
    EXPECT_FLOAT_EQ(textures.AspectRatio("sprites/block.png"), 4.0f);
    EXPECT_EQ(textures.GetTexture("sprites/block.png", 10, 10), nullptr) << "no renderer yet";
    std::filesystem::remove_all(folder);
}

}  // namespace
