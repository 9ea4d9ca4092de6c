/*
 * Exercises the path from a picture file to something drawable: the renderer's texture cache, the
 * limits on what a picture may cost to rasterise, and the UI's separate loader. The cache tests
 * write files into a content folder, then either ask the cache directly or draw a frame and read
 * single pixels back. Texture counts, the counters of rasters made and read, and captured log
 * lines show whether work was reused or refused. The cache remembers both textures and failures,
 * so the order of requests within a test matters. GoogleTest builds a new fixture for each cache
 * test, so nothing held in memory carries over between them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/Log.h"
#include "engine/render/PictureLimits.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/FallbackTextures.h"
#include "support/RenderScene.h"
#include "support/ShippedContent.h"

namespace {

using namespace testing_support;

// A 10 × 20 SVG, solid green.
constexpr const char* kTallSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
    R"(<rect x="0" y="0" width="10" height="20" fill="#00ff00"/></svg>)";

// SDL leaves the outputs alone when the query fails, so a null texture reads as 0 x 0. A failed
// load then shows up as a wrong size in the comparison instead of a crash.
glm::ivec2 SizeOf(SDL_Texture* texture) {
    glm::ivec2 size{0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}

// The steps grow by a half and by a third in turn: 8, 12, 16, 24, 32, 48 and so on. A height
// already on a step stays there, so 8 gives 8 while 9 gives 12. Heights below the first step,
// negative ones included, give 8, and 5000 is held at the largest raster height.
TEST(TextureBucketTest, HeightsRoundUpToTheNextStep) {
    struct Case {
        int pixels;
        int bucket;
    };
    for (const Case& c : {Case{-5, 8}, Case{1, 8}, Case{8, 8}, Case{9, 12}, Case{13, 16}, Case{17, 24}, Case{25, 32},
                          Case{33, 48}, Case{100, 128}, Case{129, 192}, Case{1025, 1536}, Case{1537, 2048},
                          Case{5000, engine::TextureCache::kMaxRasterHeight}})
        EXPECT_EQ(engine::TextureCache::BucketHeight(c.pixels), c.bucket) << c.pixels << " px";
}

// The base class is built first, so its renderer exists by the time the reference member binds to
// that renderer's cache. The reference is good only as long as that renderer lives. The
// constructor body runs last, which is early enough for tall.svg because files are read when first
// asked for.
struct TextureCacheTest : RenderScene {
    TextureCacheTest() { content.WriteText("tall.svg", kTallSvg); }
    engine::TextureCache& textures = renderer->Textures();
};

TEST_F(TextureCacheTest, SvgIsRasterisedAtExactlyTheSizeAsked) {
    EXPECT_FLOAT_EQ(textures.AspectRatio("tall.svg"), 0.5f);
    SDL_Texture* small = textures.GetTexture("tall.svg", 15, 30);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(SizeOf(small), glm::ivec2(15, 30)) << "drawn at its own size: no scaling";
    EXPECT_EQ(textures.GetTexture("tall.svg", 15, 30), small) << "the same size is the same texture";
    // One pixel wider and two taller is enough for a texture of its own: direct requests are not
    // rounded to a bucket.
    SDL_Texture* next = textures.GetTexture("tall.svg", 16, 32);
    EXPECT_EQ(SizeOf(next), glm::ivec2(16, 32));

    SDL_Texture* wide = textures.GetTexture("tall.svg", 100, 10);
    EXPECT_EQ(SizeOf(wide), glm::ivec2(100, 10)) << "a size off the picture's aspect is still met exactly";
    // The three are 15 x 30, 16 x 32 and 100 x 10. The repeated request for 15 x 30 added none.
    EXPECT_EQ(textures.TextureCount(), 3u);
}

// Width and height win over the viewBox when both are given: 20px by 10px gives 2, though the
// viewBox is square. Without them the last two viewBox numbers decide, so 5,5,10,40 gives 10 / 40
// = 0.25 and the origin plays no part. Commas separate as well as spaces do, and 4mm by 2mm gives
// 2 like any other pair in one unit.
TEST_F(TextureCacheTest, TheAspectIsReadFromTheRootTagAsTheRasteriserReadsIt) {
    struct Case {
        const char* root;
        float aspect;
    };
    const char* body = R"(<rect width="100" height="100" fill="#ff0000"/></svg>)";
    int n = 0;
    for (const Case& c :
         {Case{R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10">)", 3.0f},
          Case{R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="5,5,10,40">)", 0.25f},
          Case{R"(<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="10px" viewBox="0 0 1 1">)", 2.0f},
          Case{R"(<svg xmlns="http://www.w3.org/2000/svg" width="4mm" height="2mm">)", 2.0f}}) {
        // A new name for each case keeps the cache from answering with what it remembers of the
        // one before.
        const std::string file = "aspect" + std::to_string(n++) + ".svg";
        content.WriteText(file, std::string(c.root) + body);
        EXPECT_NEAR(textures.AspectRatio(file), c.aspect, 0.01f) << c.root;
    }
}

// A bitmap has one texture at its own 10 x 40 pixels, and the size asked for is ignored. Requests
// for 500 x 500 and 5 x 5 must therefore return the same pointer.
TEST_F(TextureCacheTest, PngLoadsAsItIsWhateverTheSize) {
    SDL_Texture* texture = textures.GetTexture("tall.png", 500, 500);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(SizeOf(texture), glm::ivec2(10, 40));
    EXPECT_EQ(textures.GetTexture("tall.png", 5, 5), texture);
    EXPECT_FLOAT_EQ(textures.AspectRatio("tall.png"), 0.25f);
}

TEST_F(TextureCacheTest, SlowlyGrowingSpriteReusesItsRasterisations) {
    AddCamera();
    auto& sprite = AddSprite("tall.svg", {0, 0, 0}, {0, 1});  // 60 px tall at scale 1
    // Both ends are included, giving 51 frames with scales from 1.0 to 1.1. Frame 33 is 63.96 px
    // tall and frame 34 is 64.08 px, so the sprite crosses from the bucket of 64 to the bucket of
    // 96 on the way.
    for (int frame = 0; frame <= 50; ++frame) {
        const float scale = 1.0f + frame * 0.002f;  // to 66 px
        sprite.GetEntity().SetLocalScale({scale, scale, 1});
        engine.RunFrame(1.0f / 60.0f);
    }
    // Each bucket may hold a limited number of exact sizes, and two buckets are touched, hence the
    // factor of 2. Without that limit a growing sprite could leave a new texture behind on every
    // frame.
    EXPECT_LE(textures.TextureCount(), 2 * engine::TextureCache::kExactSizesPerBucket)
        << "the buckets of 64 and 96 px: a few rasterisations for 51 sizes";
    // The world origin, where the sprite stands, falls on this pixel. Reading it after the last
    // frame shows that the reused rasterisations still draw something.
    EXPECT_EQ(Frame().At(360, 600), kGreen);
}

// Rows 0-19 solid red, rows 20-59 empty, rows 60-69 half-transparent blue on the right half
// only, rows 70-79 empty: an opaque band, a gap worth skipping and a trimmed blended band.
constexpr const char* kBandsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="80" viewBox="0 0 40 80">)"
    R"(<rect x="0" y="0" width="40" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" y="60" width="20" height="10" fill="#0000ff" fill-opacity="0.5"/></svg>)";

// The raster keeps the whole picture's 40 x 80 size, while its pieces cover just the rows and
// columns that hold something, from top to bottom. The red rows 0-19 become an opaque piece, the
// blue rows 60-69 a blended one cut to columns 20-39, and the empty rows between and below produce
// none.
TEST_F(TextureCacheTest, PicturesAreCutIntoTheBandsThatHoldAnything) {
    content.WriteText("bands.svg", kBandsSvg);
    const engine::Raster* raster = textures.GetRaster("bands.svg", 40, 80, SDL_FLIP_NONE);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->width, 40);
    EXPECT_EQ(raster->height, 80);
    ASSERT_EQ(raster->pieces.size(), 2u) << "the empty rows are left out";
    const engine::RasterPiece& top = raster->pieces[0];
    EXPECT_TRUE(top.opaque) << "the solid band copies without blending";
    EXPECT_EQ(top.area.y, 0);
    EXPECT_EQ(top.area.h, 20);
    EXPECT_EQ(top.area.w, 40);
    const engine::RasterPiece& bottom = raster->pieces[1];
    EXPECT_FALSE(bottom.opaque);
    EXPECT_EQ(bottom.area.x, 20) << "trimmed to its filled part";
    EXPECT_EQ(bottom.area.y, 60);
    EXPECT_EQ(bottom.area.w, 20);
    EXPECT_EQ(bottom.area.h, 10);
    // Each texture is as large as its own area, not the whole picture, so a piece has to be drawn
    // at its area's offset to land in the right place.
    for (const engine::RasterPiece& piece : raster->pieces)
        EXPECT_EQ(SizeOf(piece.texture), glm::ivec2(piece.area.w, piece.area.h));

    // Mirroring is done in the pixels and the areas: the blue part at x 20 and 20 wide moves to 40
    // - 20 - 20 = 0. The raster then reports no flip, because flipping again while drawing would
    // undo it.
    const engine::Raster* mirrored = textures.GetRaster("bands.svg", 40, 80, SDL_FLIP_HORIZONTAL);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->flip, SDL_FLIP_NONE) << "mirrored once, when rasterised";
    ASSERT_EQ(mirrored->pieces.size(), 2u);
    EXPECT_EQ(mirrored->pieces[1].area.x, 0) << "the blue part is on the left now";
}

// The sprite draws the 40 x 80 picture six times larger, so a frame pixel maps back by subtracting
// (240, 360) and dividing by 6. Pixel (300, 600) is column 10, row 40, in the gap, and (420, 750)
// is column 30, row 65, in the blue. Blue at half opacity over green leaves about 127.5 in each
// channel, which is why a tolerance of 3 is allowed.
TEST_F(TextureCacheTest, CutPicturesDrawAsTheWholePicture) {
    content.WriteText("bands.svg", kBandsSvg);
    AddCamera();
    AddSprite("green.png", {0, 0, 1}, {4, 8});                // behind, shows through the gaps
    auto& front = AddSprite("bands.svg", {0, 0, 0}, {4, 8});  // 240 × 480 reference pixels from 240, 360
    Pixels frame = Frame();
    EXPECT_EQ(frame.At(300, 400), kRed) << "the opaque band";
    EXPECT_EQ(frame.At(300, 600), kGreen) << "the gap";
    EXPECT_EQ(frame.At(300, 750), kGreen) << "left of the trimmed blue";
    const Rgb blended = frame.At(420, 750);
    EXPECT_NEAR(blended.b, 128, 3) << "half blue over green";
    EXPECT_NEAR(blended.g, 127, 3);

    // Flipping swaps the two sampled columns: pixel 300 now shows what lay near column 30, and
    // pixel 420 what lay near column 10. The same two points therefore trade their expected
    // colours.
    front.FlipX = true;
    frame = Frame();
    EXPECT_NEAR(frame.At(300, 750).b, 128, 3) << "mirrored, the blue is on the left";
    EXPECT_EQ(frame.At(420, 750), kGreen);
}

// Three renderers share one raster folder. The first fills it, the second must find its raster
// there, and the third meets damaged files and must rasterise again. Last, the picture itself
// changes and the first renderer has to notice.
TEST_F(TextureCacheTest, TheRasterFolderServesLaterRunsAndRemakesWhatItCannotRead) {
    content.WriteText("bands.svg", kBandsSvg);
    const auto folder = content.Root() / "cache" / "rasters";
    // Each call adds another camera and sprite to the same scene, so the second reading is taken
    // with two sprites on top of each other. That is why the colours are compared only for being
    // different, not against an exact value.
    const auto drawn = [&] {
        AddCamera();
        AddSprite("bands.svg", {0, 0, 0}, {4, 8});
        return Frame().At(420, 750);
    };
    // The folder has to be set before anything is drawn, or the first raster would be made without
    // being stored.
    textures.SetRasterFolder(folder);
    const Rgb first = drawn();
    EXPECT_GT(textures.RastersMade(), 0u);
    EXPECT_EQ(textures.RastersRead(), 0u);
    ASSERT_TRUE(std::filesystem::exists(folder)) << "made when missing";

    engine::RendererOptions options;
    options.headless = true;
    options.windowWidth = 450;
    options.windowHeight = 750;
    options.contentDir = content.Root();
    options.rasterFolder = folder;
    std::string error;
    // A new renderer starts with nothing in memory, so the folder is its only source of a ready
    // raster. The 240 x 480 asked for below is the size at which the sprite was drawn: 4 x 60 by 8
    // x 60 pixels.
    auto later = engine::Renderer::Create(options, error);
    ASSERT_TRUE(later) << error;
    ASSERT_NE(later->Textures().GetRaster("bands.svg", 240, 480, SDL_FLIP_NONE), nullptr);
    EXPECT_EQ(later->Textures().RastersRead(), 1u) << "a later run reads what an earlier one made";
    EXPECT_EQ(later->Textures().RastersMade(), 0u);

    // WriteText takes names relative to the content root, which works here because the raster
    // folder lies below it.
    for (const auto& file : std::filesystem::directory_iterator(folder))
        content.WriteText(std::filesystem::relative(file.path(), content.Root()).string(), "torn");
    // The second renderer already holds the raster in memory and would not look at the damaged
    // file, so another one is needed.
    auto third = engine::Renderer::Create(options, error);
    ASSERT_TRUE(third) << error;
    EXPECT_NE(third->Textures().GetRaster("bands.svg", 240, 480, SDL_FLIP_NONE), nullptr);
    EXPECT_EQ(third->Textures().RastersMade(), 1u) << "a file that is no raster is made again";

    // Both colours are seven characters long, so the file keeps its length. The change has to be
    // noticed by something other than the file's size.
    content.WriteText("bands.svg",
                      std::string(kBandsSvg).replace(std::string(kBandsSvg).find("#0000ff"), 7, "#00ff00"));
    // Clearing drops the rasters held in memory, so the picture is looked up afresh. The counter
    // is read after that and compared as a difference, since the first drawing already raised it.
    textures.Clear();
    const std::size_t madeBefore = textures.RastersMade();
    const Rgb changed = drawn();
    EXPECT_GT(textures.RastersMade(), madeBefore) << "a changed file is a new key";
    EXPECT_NE(changed, first);
}

// Four bad files are asked for in three rounds, yet four log lines are expected, because a
// remembered failure is not reported again. An aspect ratio can still be asked for and reads as 1,
// so layout code gets a usable number.
TEST_F(TextureCacheTest, UnloadableFilesReadAsNullAndAreLoggedOnceEach) {
    content.WriteText("empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    content.WriteText("garbage.svg", "this is no picture");
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textures.GetTexture("missing.svg", 10, 10), nullptr);
        EXPECT_EQ(textures.GetTexture("missing.png", 10, 10), nullptr);
        EXPECT_EQ(textures.GetTexture("empty.svg", 10, 10), nullptr);
        EXPECT_EQ(textures.GetTexture("garbage.svg", 10, 10), nullptr);
        EXPECT_FLOAT_EQ(textures.AspectRatio("missing.png"), 1.0f);
    }
    // An empty name means no picture and is no error: it gives null, and the count of four below
    // shows that it logs nothing.
    EXPECT_EQ(textures.GetTexture("", 10, 10), nullptr);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("missing.svg"));
    EXPECT_TRUE(log.Contains("missing.png"));
    EXPECT_TRUE(log.Contains("empty.svg"));
    EXPECT_TRUE(log.Contains("garbage.svg"));
}

// Both arguments go into the markup as they are, without escaping, which lets callers write
// malformed attributes on purpose. The default body gives the picture one shape, so a case about
// the root tag has no other fault.
std::string Svg(const std::string& rootAttributes, const std::string& body = "<rect width=\"1\" height=\"1\"/>") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + rootAttributes + ">" + body + "</svg>";
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Pictures SDL_image would take minutes over, or whose size it reads as 0 or infinity (and
// then leaks its parse): each is refused before it gets there.
struct CostlyPicture {
    // The first member names the case in a failure trace. The last is the exact text expected
    // between the brackets of the log line, so rewording a refusal means changing it here too.
    const char* what;
    std::string svg;
    std::string reason;
};

// Each picture is kept within the limits checked before the one it is meant to break, since the
// first refusal decides the message. A thousand triangles have 4000 path commands, and 4096 x 4096
// is exactly the 16777216 pixels allowed, so what refuses them is the product: 1000 x 16777216 is
// far past 2000000000. The numeric cases sit on type boundaries: 1e39 fits a double but not a
// float, 611e-300 becomes 0 as a float, and 1e30 over 1e-30 is 1e60 though both sides fit.
std::vector<CostlyPicture> CostlyPictures() {
    // Built first because the expected message quotes its full length, markup included. The
    // 300,000 dots alone exceed the 262,144 bytes allowed.
    const std::string padded = Svg(R"(width="10" height="10")", "<!--" + std::string(300'000, '.') + "-->");
    return {
        {"too many shapes", Svg(R"(width="10" height="10")", Repeated(R"(<rect width="1" height="1"/>)", 2001)),
         "it has 2001 shapes, more than the 2000 a picture may have"},
        {"too many path commands",
         Svg(R"(width="10" height="10")", "<path d=\"M0 0" + Repeated(" L1 1", 20'000) + "\"/>"),
         "its paths have 20001 commands, more than the 20000 a picture may have"},
        {"too many bytes", padded,
         "it is " + std::to_string(padded.size()) + " bytes, more than the 262144 a picture may be"},
        {"many shapes over a large raster",
         Svg(R"(width="10" height="10")", Repeated(R"(<path d="M0 0 L10 0 L10 10 Z"/>)", 1000)),
         "1000 shapes over a raster of 4096 x 4096 pixels, more than the 2000000000 shape pixels a picture may take"},
        {"a coordinate past a float", Svg(R"(width="10" height="10")", R"(<path d="M795,01e395,0 L1,1 Z"/>)"),
         "its <path> d holds 01e395, past the 1000000 a picture's numbers may reach"},
        {"a gradient of one stop",
         Svg(R"(width="10" height="10")",
             R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/>)"
             R"svg(</linearGradient></defs><rect width="10" height="10" fill="url(#g)"/>)svg"),
         "its <linearGradient> has a single stop, which the rasteriser cannot fill"},
        {"a huge stroke", Svg(R"(width="10" height="10")", R"(<rect width="1" height="1" style="stroke-width:5e6"/>)"),
         "its <rect> style holds 5e6, past the 1000000 a picture's numbers may reach"},
        {"a huge raster at the height asked", Svg(R"(width="100000" height="1")"),
         "a raster of 6400000 x 64 pixels, more than the 16777216 a picture may have"},
        {"a huge raster at its own size", Svg(R"(width="10000in" height="10000in")"),
         "a raster of 960000 x 960000 pixels, more than the 16777216 a picture may have"},
        {"a zero width", Svg(R"(width="0" height="10")"), R"(its <svg> width "0" is not a positive, finite size)"},
        {"a width past a double", Svg(R"(width="1e999" height="10")"),
         R"(its <svg> width "1e999" is not a positive, finite size)"},
        {"a width past a float", Svg(R"(width="1e39" height="10")"),
         R"(its <svg> width "1e39" is not a positive, finite size)"},
        {"an infinite height", Svg(R"(width="10" height="inf")"),
         R"(its <svg> height "inf" is not a positive, finite size)"},
        {"a width that is no number", Svg(R"(width="nan" height="10")"),
         R"(its <svg> width "nan" is not a positive, finite size)"},
        {"a negative width", Svg(R"(width="-10" height="10")"),
         R"(its <svg> width "-10" is not a positive, finite size)"},
        {"a height too small for a float", Svg(R"(viewBox="0 5 1 611e-300")"),
         R"(its <svg> viewBox "0 5 1 611e-300" is not four finite numbers with a positive size)"},
        {"an aspect past a float", Svg(R"(width="1e30" height="1e-30")"),
         "its <svg> size 1e+30 x 1e-30 has no aspect a picture can be drawn at"},
        {"a viewBox of no width", Svg(R"(viewBox="0 0 0 10")"),
         R"(its <svg> viewBox "0 0 0 10" is not four finite numbers with a positive size)"},
        {"an infinite viewBox", Svg(R"(viewBox="0 0 1e999 10")"),
         R"(its <svg> viewBox "0 0 1e999 10" is not four finite numbers with a positive size)"},
        // Written so that SDL_image's reader reads another size than a plain reading would.
        {"a root element that is not svg to the rasteriser",
         R"(<svg*mn viewBox="0 0 10 10"><rect width="1" height="1"/></svg>)", "it has no <svg> element"},
        {"an svg element inside an unclosed defs",
         R"(<defs><svg width="10" height="10"><rect width="1" height="1"/></svg>)", "it has no <svg> element"},
        {"a second svg element", Svg(R"(width="10" height="10")", R"(<svg width="0" height="0"/>)"),
         "it has 2 <svg> elements, where a picture has one"},
        {"a width given twice", Svg(R"(width="10" height="10" width="0")"), "its <svg> gives its width twice"},
        {"a width after a space", Svg(R"(width=" 10" height="10")"),
         R"(its <svg> width " 10" is not a positive, finite size)"},
        {"a width in hexadecimal", Svg(R"(width="0x10" height="10")"),
         R"(its <svg> width "0x10" is not a positive, finite size)"},
        {"a size relative to a page", Svg(R"(width="100%" height="100%")"),
         R"(its <svg> width "100%" is not a length in px, pt, pc, mm, cm or in)"},
    };
}

// Refusal has to come before any rasterising, which the counter of rasters made, still 0 at the
// end, confirms. Each picture is asked for in three ways but may log once.
TEST_F(TextureCacheTest, PicturesPastWhatTheyMayCostToRasteriseDrawAsNothing) {
    int n = 0;
    for (const CostlyPicture& picture : CostlyPictures()) {
        SCOPED_TRACE(picture.what);
        const std::string file = "costly" + std::to_string(n++) + ".svg";
        content.WriteText(file, picture.svg);
        // A capture made inside the loop holds the lines of this picture alone, so the whole list
        // can be compared with a single entry.
        engine::LogCapture log;
        // This request comes first because it decides the logged reason. A square picture asked
        // for at 4096 x 64 is rasterised at 4096 x 4096, and one 100000 times as wide as high at
        // 6400000 x 64.
        EXPECT_EQ(textures.GetTexture(file, 4096, 64), nullptr);
        // The failure belongs to the file, not to the size. The thousand triangles would fit the
        // limits at 64 x 64, but after the refusal above they still give null.
        EXPECT_EQ(textures.GetRaster(file, 64, 64, SDL_FLIP_NONE), nullptr);
        EXPECT_FLOAT_EQ(textures.AspectRatio(file), 1.0f);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"sprite " + file + " cannot be loaded (" + picture.reason +
                                                        "); it draws as nothing"});
    }
    EXPECT_EQ(textures.RastersMade(), 0u);
}

TEST(PictureLimitsTest, TheShippedPicturesAreWellWithinThem) {
    // A tenth of each limit: a picture that grows past it is worth a look before it reaches one.
    engine::PictureLimits tenth;
    tenth.bytes /= 10;
    tenth.shapes /= 10;
    tenth.pathCommands /= 10;
    tenth.pixels /= 10;
    tenth.shapePixels /= 10;
    tenth.largestNumber /= 10;
    std::size_t pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ShippedContent() / "sprites")) {
        if (entry.path().extension() != ".svg") continue;
        std::string source;
        // An empty string means no problem. This one is an assertion because the next checks need
        // the source it fills in.
        ASSERT_EQ(engine::ReadPictureFile(entry.path(), source, tenth), "") << entry.path();
        engine::SvgFacts size;
        // Besides judging the source, this fills in the picture's own width and height, which the
        // raster check below uses. The two calls have to stay in this order.
        EXPECT_EQ(engine::SvgSourceProblem(source, size, tenth), "") << entry.path();
        EXPECT_EQ(engine::RasterSizeProblem(size, size.width, size.height, tenth), "") << entry.path();
        ++pictures;
    }
    // Without a count, a folder holding no SVG files would pass with nothing checked.
    EXPECT_GT(pictures, 100u) << "the sprites folder was not found";
}

// The UI's own loader, used where the renderer provides no cache, holds pictures to the same.
TEST(FallbackTexturesTest, PicturesPastWhatTheyMayCostAreRefusedBeforeRasterising) {
    TempContent content;
    content.WriteText("zero.svg", Svg(R"(width="0" height="10")"));
    content.WriteText("fine.svg", Svg(R"(width="10" height="10")"));
    // The software renderer draws into this surface, so no window is needed, but the surface has
    // to outlive the renderer.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* drawer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(drawer, nullptr) << SDL_GetError();
    {
        engine::FallbackTextures textures(content.Root());
        textures.SetRenderer(drawer);
        engine::LogCapture log;
        EXPECT_FLOAT_EQ(textures.AspectRatio("zero.svg"), 1.0f);
        EXPECT_EQ(textures.GetTexture("zero.svg", 64, 64), nullptr);
        EXPECT_NE(textures.GetTexture("fine.svg", 64, 64), nullptr);
        // At 8192 x 8192 the raster would have 67108864 pixels, four times the limit. Having
        // loaded at 64 x 64 does not exempt the picture, because the raster size is judged for
        // each size asked.
        EXPECT_EQ(textures.GetTexture("fine.svg", 8192, 8192), nullptr) << "the same picture at a size past the limit";
        // Comparing the whole list also fixes the order and shows that zero.svg, asked for twice,
        // is reported once.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                                   "UI image: cannot load " + content.Display("zero.svg") +
                                       R"(: its <svg> width "0" is not a positive, finite size)",
                                   "UI image: cannot load " + content.Display("fine.svg") +
                                       ": a raster of 8192 x 8192 pixels, more than the 16777216 a picture may have"}));
    }
    SDL_DestroyRenderer(drawer);
    SDL_FreeSurface(target);
}

// The missing later.png is asked for first, so that its failure is remembered, and the count of 1
// shows that a failure is not counted as a texture. The file is then written before the cache is
// cleared, and loading it afterwards proves that the old failure went with the textures.
TEST_F(TextureCacheTest, ClearForgetsTexturesAndFailures) {
    // Takes up the line logged for the missing file, which is expected here and not checked.
    engine::LogCapture quiet;
    textures.GetTexture("tall.png", 0, 0);
    textures.GetTexture("later.png", 0, 0);
    EXPECT_EQ(textures.TextureCount(), 1u);
    content.WriteSolidPng("later.png", 4, 4, ToSdl(kRed));
    textures.Clear();
    EXPECT_EQ(textures.TextureCount(), 0u);
    EXPECT_NE(textures.GetTexture("later.png", 0, 0), nullptr) << "a file that turned up since is read";
}

}  // namespace
