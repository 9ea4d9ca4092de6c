/*
 * Draws small scenes off hand-placed cameras and sprites and checks single pixels whose colours
 * are worked out beforehand; the material file tests and the screen angle test need no scene at
 * all. A drawing test adds a camera and sprites through RenderScene, takes a picture with Frame()
 * and reads it with At(x, y). At the usual view height of 20 units a world unit is 60 pixels, the
 * view centre is pixel (360, 600), and y grows upwards in the world but downwards in the picture.
 * The still-world tests read the smaller window instead, so their coordinates are scaled by 0.625.
 * Parameterised suites keep their expected values in case structs, each with a PrintTo for failure
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/render/DataFileReader.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenAngle.h"
#include "support/RenderScene.h"

namespace {

using engine::EulerDegrees;
using engine::Vec2;
using engine::Vec3;
using namespace testing_support;

// --- placement ------------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    Vec2 camera;
    // World units that fill the 1200 pixels of height: 20 gives 60 pixels a unit, 10 gives 120.
    float viewHeight;
    Vec3 position;
    Vec2 size;
    Vec3 scale;
    // For CameraMoved the centre is x = 360 + (3 - 2) * 60 = 420 and y = 600 - (-4 - 3) * 60 =
    // 1020; half of 2 units is 60 pixels, hence 360, 960 to 480, 1080.
    int left, top, right, bottom;  // expected reference pixels, right and bottom exclusive
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as the struct; without it a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name << ": camera (" << c.camera.x << ", " << c.camera.y << ") showing " << c.viewHeight << ", at ("
         << c.position.x << ", " << c.position.y << ", " << c.position.z << "), " << c.size.x << " x " << c.size.y
         << " scaled (" << c.scale.x << ", " << c.scale.y << ", " << c.scale.z << "); pixels " << c.left << ", "
         << c.top << " to " << c.right << ", " << c.bottom;
}

struct SpritePlacementTest : RenderScene, ::testing::WithParamInterface<PlacementCase> {};

// Position, size and entity scale together give the rectangle: ScaledEntity is 2 x 2 units scaled
// by (2, 0.5), so 4 x 1 units or 240 x 60 pixels. A negative scale must still cover the same area,
// and MirroredEntity's depth of 7 must not shift or shrink it.
TEST_P(SpritePlacementTest, SpriteCoversExactlyItsRectangle) {
    const PlacementCase& c = GetParam();
    AddCamera(c.camera, c.viewHeight);
    AddSprite("red.png", c.position, c.size).GetEntity().SetLocalScale(c.scale);
    const Pixels frame = Frame();

    const int midX = (c.left + c.right) / 2;
    const int midY = (c.top + c.bottom) / 2;
    constexpr int kIn = 3;  // away from the edges, where filtering blends
    // The middle and the four corners, each 3 pixels inside. The thinnest case is 60 pixels
    // across, so these points stay well apart.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{midX, midY},
                                                        {c.left + kIn, c.top + kIn},
                                                        {c.right - kIn, c.top + kIn},
                                                        {c.left + kIn, c.bottom - kIn},
                                                        {c.right - kIn, c.bottom - kIn}})
        EXPECT_EQ(frame.At(x, y), kRed) << "inside at " << x << ", " << y;
    // One point 3 pixels beyond each side. With the inner points this pins every edge to within a
    // few pixels, so a picture drawn too large fails as surely as one drawn too small.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {c.left - kIn, midY}, {c.right + kIn, midY}, {midX, c.top - kIn}, {midX, c.bottom + kIn}})
        EXPECT_EQ(frame.At(x, y), kGrey) << "outside at " << x << ", " << y;
}

// 20 units of view height on 1200 pixels: 60 pixels a unit; the view centre is pixel (360, 600).
INSTANTIATE_TEST_SUITE_P(
    Placements, SpritePlacementTest,
    ::testing::Values(PlacementCase{"AtTheViewCentre", {0, 0}, 20, {0, 0, 0}, {2, 2}, {1, 1, 1}, 300, 540, 420, 660},
                      PlacementCase{"RightAndDown", {0, 0}, 20, {3, -4, 0}, {2, 2}, {1, 1, 1}, 480, 780, 600, 900},
                      PlacementCase{"CameraMoved", {2, 3}, 20, {3, -4, 0}, {2, 2}, {1, 1, 1}, 360, 960, 480, 1080},
                      PlacementCase{"NarrowerView", {0, 0}, 10, {1, 1, 0}, {1, 1}, {1, 1, 1}, 420, 420, 540, 540},
                      PlacementCase{"ScaledEntity", {0, 0}, 20, {0, 0, 0}, {2, 2}, {2, 0.5f, 1}, 240, 570, 480, 630},
                      PlacementCase{"MirroredEntity", {0, 0}, 20, {-2, 0, 7}, {1, 3}, {-1, 1, 1}, 210, 510, 270, 690}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pictures whose edges meet in the world meet on screen wherever the view falls between
// pixels: no background shows between them, and neither covers the other's side by more than the
// pixel their shared edge rounds to. SVGs, as the levels' ground and water are: rasterised at the
// drawn size and copied.
struct AbuttingCase {
    const char* name;
    bool across;         // side by side along x; else one above the other
    float near, far;     // the two pictures' lengths along that axis, in world units
    // At 60 pixels a unit, an overlap of -0.02 is 1.2 pixels.
    float gapOrOverlap;  // how far the far one starts past the near one's end (negative: overlap)
};
void PrintTo(const AbuttingCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.across ? "side by side" : "one above the other") << ", " << c.near << " then " << c.far
         << ", " << c.gapOrOverlap << " apart";
}

struct AbuttingSpritesTest : RenderScene, ::testing::WithParamInterface<AbuttingCase> {};

TEST_P(AbuttingSpritesTest, NoColumnOfBackgroundBetweenThemAtAnySubPixelOffset) {
    const AbuttingCase& c = GetParam();
    // One flat colour fills the whole view box, so along the sampled line anything but red or blue
    // must come from the join between the pictures.
    content.WriteText("red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
                                 R"(<rect width="4" height="4" fill="#ff0000"/></svg>)");
    content.WriteText("blue.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
                                  R"(<rect width="4" height="4" fill="#0000ff"/></svg>)");
    engine::Camera& camera = AddCamera();
    // These two helpers turn a length along the tested axis into a position or a size, so one test
    // body serves both directions. The other axis is 3 units, 180 pixels, which keeps the sampled
    // line well inside both pictures.
    const auto along = [&](float at) { return c.across ? Vec3(at, 0, 0) : Vec3(0, at, 0); };
    const auto size = [&](float length) { return c.across ? Vec2(length, 3) : Vec2(3, length); };
    const float join = 0.37f;  // where the pictures meet, off any whole pixel
    // Centres are offset by half a length, so the red picture ends exactly at the join and the
    // blue one starts at the join plus the gap.
    AddSprite("red.svg", along(join - 0.5f * c.near), size(c.near));
    // Added second at the same depth and order, the blue picture lies on top where the two
    // overlap, so the change of colour is expected at the blue edge and not at the red one.
    AddSprite("blue.svg", along(join + c.gapOrOverlap + 0.5f * c.far), size(c.far));
    const float pixelsPerUnit = 60.0f;
    constexpr int kSteps = 48;  // sixteen fractions of a pixel, over three pixels
    for (int step = 0; step < kSteps; ++step) {
        // A world distance worth step / 16 pixels: step 24 is 0.025 units, or 1.5 pixels.
        const float shift = static_cast<float>(step) / (16.0f * pixelsPerUnit);
        camera.GetEntity().SetPosition(c.across ? Vec3(shift, 0, -10) : Vec3(0, shift, -10));
        const Pixels frame = Frame();
        // Along the line through both pictures' middles, in target pixels, from the near one to
        // the far one: where the far one's edge lies, and the first of its pixels met.
        const float edge = join + c.gapOrOverlap - shift;
        // Side by side with no gap and no shift, the edge falls at 360 + 0.37 * 60 = 382.2. One
        // above the other it is 600 - 22.2 = 577.8, subtracted because rows count downwards.
        const float edgePixel = c.across ? 360.0f + edge * pixelsPerUnit : 600.0f - edge * pixelsPerUnit;
        // Pixel p spans p to p + 1. Going right, the first blue column starts at the rounded edge,
        // 382 for 382.2. Going up, the first blue row lies just above it: 577.8 rounds to 578, so
        // the row is 577.
        const int firstFar = static_cast<int>(std::round(edgePixel)) - (c.across ? 0 : 1);
        const int sign = c.across ? 1 : -1;
        // Forty pixels to either side stay inside both pictures, as the shortest, 1.21 units, is
        // 72.6 pixels long.
        for (int k = -40; k <= 40; ++k) {
            const int p = firstFar + sign * k;
            const Rgb seen = c.across ? frame.At(p, 600) : frame.At(360, p);
            // Index 0 is the first blue pixel and -1 the last red one; grey at either means a gap.
            // The ASSERT stops at the first wrong pixel, where an EXPECT could report up to 3888
            // of them (48 steps of 81 pixels).
            ASSERT_EQ(seen, k < 0 ? kRed : kBlue) << "pixel " << p << " with the view moved " << step << "/16 px";
        }
    }
}

// Lengths such as 6.02 units, 361.2 pixels, are not whole, so the pictures meet only if their
// common edge rounds the same way for both; rounding a position and a size separately could open a
// gap.
INSTANTIATE_TEST_SUITE_P(Joins, AbuttingSpritesTest,
                         ::testing::Values(AbuttingCase{"GroundTilesSideBySide", true, 6.02f, 6.02f, 0.0f},
                                           AbuttingCase{"UnequalWidths", true, 2.05f, 6.02f, 0.0f},
                                           AbuttingCase{"TilesThatOverlapALittle", true, 6.02f, 6.02f, -0.02f},
                                           AbuttingCase{"OneAboveTheOther", false, 10.02f, 10.02f, 0.0f},
                                           AbuttingCase{"OddHeightsOneAboveTheOther", false, 1.21f, 3.337f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using SpriteTest = RenderScene;

TEST_F(SpriteTest, ACameraOffsetMovesTheViewNotTheCamera) {
    // The view centre sits 2 units right of the camera: a sprite at the camera lands 120 px left.
    AddCamera({0, 0}).Offset = {2.0f, 0.0f};
    AddSprite("red.png", {0, 0, 0}, {1, 1});
    // The sprite is 1 unit wide and so covers columns 210 to 270; the view centre shows
    // background.
    const Pixels frame = Frame();
    EXPECT_EQ(frame.At(240, 600), kRed);
    EXPECT_EQ(frame.At(360, 600), kGrey);
}

// A zero in Size means that side is missing. With an aspect of 1/4, a width of 1 gives a height of
// 1 / 0.25 = 4 and a height of 2 gives a width of 0.5. With both missing the height is 1 unit, and
// with both given the picture is stretched to them.
TEST_F(SpriteTest, MissingSizeFollowsThePictureAspect) {
    struct Case {
        Vec2 size;
        Vec2 drawn;
    };
    auto& sprite = AddSprite("tall.png", {0, 0, 0});  // 10 × 40 pixels: aspect 1/4
    for (const Case& c :
         {Case{{1, 0}, {1, 4}}, Case{{0, 0}, {0.25f, 1}}, Case{{0, 2}, {0.5f, 2}}, Case{{3, 1}, {3, 1}}}) {
        sprite.Size = c.size;
        const Vec2 drawn = sprite.DrawnSize(renderer->Textures());
        EXPECT_FLOAT_EQ(drawn.x, c.drawn.x) << "size " << c.size.x << ", " << c.size.y;
        EXPECT_FLOAT_EQ(drawn.y, c.drawn.y) << "size " << c.size.x << ", " << c.size.y;
    }
    AddCamera();
    // The loop left the size at {3, 1}, so it is set again before drawing.
    sprite.Size = {1, 0};
    const Pixels frame = Frame();
    EXPECT_EQ(frame.At(360, 600 - 117), kRed) << "4 units tall: reaches 120 px above the centre";
    EXPECT_EQ(frame.At(360, 600 - 123), kGrey);
    // Row 630 lies below the centre, in the blue half of the picture; row 600 is where its two
    // colours meet.
    EXPECT_EQ(frame.At(360 + 27, 630), kBlue) << "1 unit wide: reaches 30 px right of the centre";
    EXPECT_EQ(frame.At(360 + 33, 630), kGrey);
}

// --- drawing order --------------------------------------------------------------------------

struct OrderCase {
    const char* name;
    // The smaller z is nearer to the viewer: -5 covers 0.
    float redZ, blueZ;
    // Order counts only between equal depths, and the higher one is on top.
    int redOrder, blueOrder;
    bool redFirst;  // created first
    Rgb onTop;
};
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name << ": red at z " << c.redZ << " order " << c.redOrder << ", blue at z " << c.blueZ << " order "
         << c.blueOrder << ", " << (c.redFirst ? "red" : "blue") << " made first, " << c.onTop << " on top";
}

struct SpriteOrderTest : RenderScene, ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrderTest, OverlappingSpritesStackByDepthThenOrderThenCreation) {
    const OrderCase& c = GetParam();
    AddCamera();
    // Each picture is made by its own lambda, so the order of creation can be swapped while
    // everything else stays the same.
    const auto addRed = [&] { AddSprite("red.png", {0, 0, c.redZ}).Order = c.redOrder; };
    // Half a unit, 30 pixels, to the right: the two pictures overlap, and both cover the view
    // centre where the colour is read.
    const auto addBlue = [&] { AddSprite("blue.png", {0.5f, 0, c.blueZ}).Order = c.blueOrder; };
    if (c.redFirst) {
        addRed();
        addBlue();
    } else {
        addBlue();
        addRed();
    }
    EXPECT_EQ(Frame().At(360, 600), c.onTop);
}

// Cases set the three keys against each other. The background tile at z 32 has the higher order
// and is created last, yet loses on depth alone. The two AllEqual cases differ only in which
// picture is made first, so the winner must change with it.
INSTANTIATE_TEST_SUITE_P(Stacking, SpriteOrderTest,
                         ::testing::Values(OrderCase{"NearerWinsCreatedFirst", 0, -5, 0, 0, false, kBlue},
                                           OrderCase{"NearerWinsCreatedLast", 0, -5, 0, 0, true, kBlue},
                                           OrderCase{"BackgroundTileBehindEverything", 32, 0, 5, 0, false, kBlue},
                                           OrderCase{"EqualDepthHigherOrderOnTop", 1, 1, 1, 0, true, kRed},
                                           OrderCase{"EqualDepthOrderBeatsCreation", 1, 1, 0, 1, false, kBlue},
                                           OrderCase{"AllEqualLaterCreatedOnTop", 2, 2, 0, 0, true, kBlue},
                                           OrderCase{"AllEqualLaterCreatedOnTopReversed", 2, 2, 0, 0, false, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, MovingInDepthRestacksOnTheNextFrame) {
    AddCamera();
    auto& red = AddSprite("red.png", {0, 0, 0});
    AddSprite("blue.png", {0, 0, -1});
    std::vector<engine::SpriteRenderer*> crowd;  // enough bystanders that the sort has real work
    // The bystanders stand 9 units up, around row 60, clear of the pixel that is read. Their
    // depths run from 0 to 19.5.
    for (int i = 0; i < 40; ++i) crowd.push_back(&AddSprite("green.png", {-5.0f + i * 0.01f, 9, i * 0.5f}));
    EXPECT_EQ(Frame().At(360, 600), kBlue);
    // Moves red from behind blue's -1 to the very front of the order.
    red.GetEntity().SetPosition({0, 0, -2});
    EXPECT_EQ(Frame().At(360, 600), kRed);
    // Depth 40 is behind the farthest bystander at 19.5, so red goes from one end of the sorted
    // order to the other.
    red.GetEntity().SetPosition({0, 0, 40});
    EXPECT_EQ(Frame().At(360, 600), kBlue);
}

// --- a world that does not move -------------------------------------------------------------

// How many window pixels differ between two reads of the window.
int DifferingPixels(const Pixels& a, const Pixels& b) {
    // Pictures of different sizes have no matching pixels to compare, so every pixel of both is
    // counted; a resized window then shows up as a large difference.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height() + b.Width() * b.Height();
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return differing;
}

// A world unchanged for frames on end is composed once and then copied; whatever then changes
// in it shows on the very next frame.
struct StillWorldCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and work only through
    // the two references they are given.
    void (*change)(engine::SpriteRenderer& red, engine::Camera& camera);
    int x, y;  // a window pixel the change shows at
    Rgb shown;
};
void PrintTo(const StillWorldCase& c, std::ostream* out) { *out << c.name; }

struct StillWorldTest : RenderScene, ::testing::WithParamInterface<StillWorldCase> {
    Pixels Window() {
        // Each call runs one engine frame and then reads the window, so successive calls show
        // successive frames.
        engine.RunFrame(1.0f / 60.0f);
        Pixels pixels(renderer->ReadWindow());
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // returns the pixels.
        EXPECT_TRUE(pixels.Valid());
        return pixels;
    }
};

TEST_P(StillWorldTest, StillFramesRepeatTheFirstAndAChangeShowsAtOnce) {
    const StillWorldCase& c = GetParam();
    auto& camera = AddCamera();
    auto& red = AddSprite("red.png", {0, 0, 0});
    AddSprite("blue.png", {3, 5, 1}).SetColor({1, 1, 1, 0.5f});  // blended over the background
    const Pixels first = Window();
    // The half-transparent blue picture makes these repeats telling: blended again over the last
    // result without clearing it first, it would grow stronger from frame to frame.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DifferingPixels(first, Window()), 0) << "still frame " << frame;
    c.change(red, camera);
    EXPECT_EQ(Window().At(c.x, c.y), c.shown);
    // Nothing has moved since the frame before, so this one may be a repeat again, and it has to
    // repeat the changed picture and not the one from before the change.
    EXPECT_EQ(Window().At(c.x, c.y), c.shown) << "on the frame after";
}

// The window is 450 x 750: the reference frame at 0.625, its centre (the red picture's) at 225, 375.
INSTANTIATE_TEST_SUITE_P(
    Changes, StillWorldTest,
    ::testing::Values(
        StillWorldCase{"Moved",
                       [](engine::SpriteRenderer& red, engine::Camera&) {
                           // Four units are 4 * 60 * 0.625 = 150 window pixels, enough to bare the
                           // background at the centre.
                           red.GetEntity().SetPosition({4, 0, 0});
                       },
                       225, 375, kGrey},
        StillWorldCase{"Tinted", [](engine::SpriteRenderer& red, engine::Camera&) { red.SetColor(ToColor(kBlack)); },
                       225, 375, kBlack},
        StillWorldCase{"Hidden", [](engine::SpriteRenderer& red, engine::Camera&) { red.GetEntity().SetActive(false); },
                       225, 375, kGrey},
        StillWorldCase{"NewBackground",
                       [](engine::SpriteRenderer&, engine::Camera& camera) { camera.Background = ToColor(kGreen); }, 5,
                       5, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

// --- turning and mirroring ------------------------------------------------------------------

TEST(ScreenAngleTest, UpAxisProjectedOnTheScreenGivesTheAngle) {
    struct Case {
        const char* name;
        engine::Quat rotation;
        // Positive angles turn counter-clockwise.
        float degrees;
    };
    // A quaternion product applies its right-hand factor first: tipped by 90 degrees, then turned
    // by 30. The tip leaves the up axis pointing along the line of sight, with no direction on
    // screen, so the right axis has to give the 30.
    const engine::Quat tippedThenTurned =
        glm::angleAxis(glm::radians(30.0f), engine::kForward) * glm::angleAxis(glm::radians(90.0f), engine::kRight);
    // In the case of 89 and 90 degrees, the tip lays the up axis almost flat and the turn about y
    // swings it to the right of the screen, which is 89 degrees clockwise.
    for (const Case& c :
         {Case{"identity", EulerDegrees(0, 0, 0), 0}, Case{"quarter turn about z", EulerDegrees(0, 0, 90), 90},
          Case{"clockwise about z", EulerDegrees(0, 0, -30), -30},
          Case{"half turn about z", EulerDegrees(0, 0, 180), 180},
          Case{"turn about y keeps up", EulerDegrees(0, 60, 0), 0},
          Case{"tipped 89 then turned about y", EulerDegrees(89, 90, 0), -89},
          Case{"tipped flat: right axis decides", EulerDegrees(90, 0, 0), 0},
          Case{"tipped flat then turned about z", tippedThenTurned, 30}}) {
        float angle = engine::ScreenAngleDegrees(c.rotation);
        // 180 and -180 are the same direction, so either is accepted for the half turn.
        if (c.degrees == 180 && angle < 0) angle += 360;
        EXPECT_NEAR(angle, c.degrees, 0.05f) << c.name;
    }
}

struct TurnCase {
    const char* name;
    Vec3 euler;
    Rgb up, down, left, right;  // 1.5 units from the centre; tall.png is red above, blue below
};
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name << ": turned (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << "); up " << c.up
         << ", down " << c.down << ", left " << c.left << ", right " << c.right;
}

struct SpriteTurnTest : RenderScene, ::testing::WithParamInterface<TurnCase> {};

TEST_P(SpriteTurnTest, TallSpriteTurnsWithItsEntity) {
    const TurnCase& c = GetParam();
    AddCamera();
    // At 1 x 4 units the picture reaches 120 pixels along its length but only 30 across it. The
    // points 90 pixels out therefore hit it only along its long axis, and red or blue tells which
    // end is there.
    AddSprite("tall.png", {0, 0, 0}, {1, 4}).GetEntity().SetRotation(EulerDegrees(c.euler));
    const Pixels frame = Frame();
    EXPECT_EQ(frame.At(360, 600 - 90), c.up) << "above";
    EXPECT_EQ(frame.At(360, 600 + 90), c.down) << "below";
    EXPECT_EQ(frame.At(360 - 90, 600), c.left) << "left";
    EXPECT_EQ(frame.At(360 + 90, 600), c.right) << "right";
}

// Red marks the top of the picture: a counter-clockwise quarter turn carries it to the left, a
// clockwise one to the right. The turn in 3D comes out at -89 degrees and so gives the clockwise
// colours; the missing degree moves the picture by under 2 pixels at these points.
INSTANTIATE_TEST_SUITE_P(
    Turns, SpriteTurnTest,
    ::testing::Values(TurnCase{"Upright", {0, 0, 0}, kRed, kBlue, kGrey, kGrey},
                      TurnCase{"QuarterTurnCounterClockwise", {0, 0, 90}, kGrey, kGrey, kRed, kBlue},
                      TurnCase{"QuarterTurnClockwise", {0, 0, -90}, kGrey, kGrey, kBlue, kRed},
                      TurnCase{"TurnedIn3dLiesAlmostFlat", {89, 90, 0}, kGrey, kGrey, kBlue, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, FlipsAndNegativeScalesMirror) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        Vec3 scale;
        Rgb topLeft;  // quad.png: red, blue / green, yellow
    };
    AddCamera();
    auto& sprite = AddSprite("quad.png", {0, 0, 0});
    for (const Case& c :
         {Case{"as drawn", false, false, {1, 1, 1}, kRed}, Case{"FlipX", true, false, {1, 1, 1}, kBlue},
          Case{"FlipY", false, true, {1, 1, 1}, kGreen}, Case{"both flips", true, true, {1, 1, 1}, kYellow},
          Case{"negative x scale", false, false, {-1, 1, 1}, kBlue},
          Case{"negative y scale", false, false, {1, -1, 1}, kGreen},
          Case{"FlipX undone by negative x scale", true, false, {-1, 1, 1}, kRed}}) {
        // One sprite serves all the cases, so both flips and the scale are set on every pass;
        // anything left out would carry over from the case before.
        sprite.FlipX = c.flipX;
        sprite.FlipY = c.flipY;
        sprite.GetEntity().SetLocalScale(c.scale);
        // Each quarter of the picture has its own colour, so this single pixel above and left of
        // the centre tells the mirroring: blue for x, green for y, yellow for both.
        EXPECT_EQ(Frame().At(360 - 30, 600 - 30), c.topLeft) << c.name;
    }
}

// --- colour and materials -------------------------------------------------------------------

TEST_F(SpriteTest, ColourAndMaterialTintMultiply) {
    struct Case {
        const char* name;
        engine::Color color;
        engine::Color materialTint;  // white: no material
        Rgb seen;                    // over the grey background
    };
    AddCamera();
    auto& sprite = AddSprite("white.png", {0, 0, 0});
    // Channels multiply one by one: yellow (1, 1, 0) times cyan (0, 1, 1) leaves green (0, 1, 0).
    // Alphas multiply too, so 0.5 times 0 draws nothing. Half-transparent red gives 127.5 + 20 =
    // 147.5, or 148, in the red channel, the 20 being half of the background's.
    for (const Case& c : {Case{"plain", engine::Color::White(), engine::Color::White(), kWhite},
                          Case{"red tint", {1, 0, 0, 1}, engine::Color::White(), kRed},
                          Case{"yellow times cyan", {1, 1, 0, 1}, {0, 1, 1, 1}, kGreen},
                          Case{"material alone", engine::Color::White(), {0, 0, 1, 1}, kBlue},
                          Case{"half alpha over grey", {1, 0, 0, 0.5f}, engine::Color::White(), Rgb{148, 20, 20}},
                          Case{"alpha from both", {1, 0, 0, 0.5f}, {1, 1, 1, 0}, kGrey}}) {
        sprite.SetColor(c.color);
        // The material has to be cleared here, or the blue tint of the case before would also
        // colour the half-transparent red.
        if (c.materialTint == engine::Color::White())
            sprite.ClearMaterial();
        else
            sprite.SetMaterial(engine::Material("tint", "", c.materialTint));
        const Rgb seen = Frame().At(360, 600);
        // Two steps of tolerance allow for rounding in the blend.
        EXPECT_NEAR(seen.r, c.seen.r, 2) << c.name;
        EXPECT_NEAR(seen.g, c.seen.g, 2) << c.name;
        EXPECT_NEAR(seen.b, c.seen.b, 2) << c.name;
    }
}

TEST_F(SpriteTest, SwappingMaterialsChangesThePicture) {
    content.WriteText("materials/ghost.json", R"({"format": 1, "sprite": "blue.png", "tint": [1, 1, 1, 1]})");
    content.WriteText("materials/greenish.json", R"({"format": 1, "sprite": "green.png"})");
    AddCamera();
    auto& sprite = AddSprite("red.png", {0, 0, 0});
    EXPECT_EQ(Frame().At(360, 600), kRed);

    sprite.SetMaterial("materials/ghost.json");
    ASSERT_NE(sprite.GetMaterial(), nullptr);
    EXPECT_EQ(sprite.GetMaterial()->Sprite(), "blue.png");
    EXPECT_EQ(Frame().At(360, 600), kBlue) << "a material's picture replaces the sprite's";

    // Writes the path field directly instead of calling SetMaterial, so the next frame has to
    // notice the new path by itself.
    sprite.Material.path = "materials/greenish.json";  // as a scene file or an animation sets it
    EXPECT_EQ(Frame().At(360, 600), kGreen);

    sprite.SetMaterial(engine::Material("in code", "", engine::Color::White()));
    EXPECT_EQ(Frame().At(360, 600), kRed) << "a material without a picture keeps the sprite's";

    sprite.ClearMaterial();
    EXPECT_EQ(sprite.GetMaterial(), nullptr);
    // With the material gone, the picture set by an animation is what shows, in place of red.png.
    sprite.SetAnimatedSprite("blue.png");
    EXPECT_EQ(Frame().At(360, 600), kBlue);
}

TEST_F(SpriteTest, UnreadableMaterialIsLoggedOnceAndIgnored) {
    // The first tint channel is 2, outside the range from 0 to 1.
    content.WriteText("materials/broken.json", R"({"format": 1, "tint": [2, 0, 0]})");
    AddCamera();
    // The capture starts before the material is set, so a message logged at any point from there
    // on is counted.
    engine::LogCapture log;
    auto& sprite = AddSprite("red.png", {0, 0, 0});
    sprite.SetMaterial("materials/broken.json");
    EXPECT_EQ(sprite.GetMaterial(), nullptr);
    EXPECT_EQ(Frame().At(360, 600), kRed);
    // A second frame gives the same failure another chance to be logged; the count below must
    // still be one.
    Frame();
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("materials/broken.json: tint"), std::string::npos) << log.Lines()[0];
}

TEST(MaterialFileTest, BadFilesAreRejectedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Besides wrong values, a missing format and an unknown key such as texture are refused, and
    // the message names that key.
    for (const Case& c :
         {Case{R"({"sprite": "a.svg"})", "format"}, Case{R"({"format": 2, "sprite": "a.svg"})", "format"},
          Case{R"({"format": 1, "sprite": ""})", "sprite"}, Case{R"({"format": 1, "sprite": 7})", "sprite"},
          Case{R"({"format": 1, "tint": "red"})", "tint"}, Case{R"({"format": 1, "tint": [1, 0]})", "tint"},
          Case{R"({"format": 1, "tint": [1, 0, -0.5, 1]})", "tint"},
          Case{R"({"format": 1, "texture": "a.svg"})", "texture"}}) {
        try {
            engine::Material::FromJson(nlohmann::json::parse(c.json), "materials/m.json");
            // Reached only if FromJson did not throw; it records the failure and the loop goes on
            // to the next case.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::DataFileError& e) {
            // rfind with position 0 matches only at the very start, so the message has to begin
            // with the file and then the field, as in "materials/m.json: tint:".
            EXPECT_EQ(std::string(e.what()).rfind(std::string("materials/m.json: ") + c.field + ":", 0), 0u)
                << e.what();
        }
    }
    const engine::Material good = engine::Material::FromJson(
        nlohmann::json::parse(R"({"format": 1, "sprite": "a.svg", "tint": [1, 0.5, 0]})"), "materials/m.json");
    EXPECT_EQ(good.Name(), "materials/m.json");
    EXPECT_EQ(good.Sprite(), "a.svg");
    // The tint was given with three channels; alpha then defaults to 1.
    EXPECT_EQ(good.Tint(), (engine::Color{1, 0.5f, 0, 1}));
}

TEST(MaterialFileTest, MissingOrInvalidFileNamesTheFile) {
    TempContent content;
    content.WriteText("materials/junk.json", "{ not json");
    std::string error;
    // Load reports failure through its result and the error text instead of throwing. The first
    // path is where to read; the second is the short name used in messages.
    EXPECT_FALSE(engine::Material::Load(content.Root() / "materials/none.json", "materials/none.json", error));
    EXPECT_EQ(error.rfind("materials/none.json: ", 0), 0u) << error;
    // The same string is used again, so the check below also shows that the second failure
    // replaced the first message.
    EXPECT_FALSE(engine::Material::Load(content.Root() / "materials/junk.json", "materials/junk.json", error));
    EXPECT_EQ(error.rfind("materials/junk.json: ", 0), 0u) << error;
}

// Values no material of ours holds, each of which the loader once let through.
TEST(MaterialFileTest, NumbersAndPathsFromOutsideAreRefusedWithTheExactReason) {
    // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1, the accepted format. 1e39 fits a
    // double but not a float, and the range check still reports it as written. 1e999 is too large
    // even for a double, so the parser refuses it and the message gives a position instead of a
    // field.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"format": 4294967297})", "materials/m.json: format: expected 1, found 4294967297"},
        {R"({"format": 1, "sprite": "../../../../etc/passwd"})",
         "materials/m.json: sprite: \"../../../../etc/passwd\" must stay inside the content folder (no empty, \".\" "
         "or \"..\" part)"},
        {R"({"format": 1, "sprite": "sprites/./a.svg"})",
         "materials/m.json: sprite: \"sprites/./a.svg\" must stay inside the content folder (no empty, \".\" or "
         "\"..\" part)"},
        {R"({"format": 1, "tint": [1e39, 0, 0]})",
         "materials/m.json: tint: each channel must be from 0 to 1, found [1e+39,0,0]"},
        {R"({"format": 1, "tint": [1e999, 0, 0]})",
         "materials/m.json: not valid JSON at line 1, column 24: number overflow parsing '1e999'"},
    };
    TempContent content;
    for (const auto& c : cases) {
        content.WriteText("materials/m.json", c.text);
        std::string error;
        EXPECT_FALSE(engine::Material::Load(content.Root() / "materials/m.json", "materials/m.json", error)) << c.text;
        // The whole text is compared, so rewording a message in the loader means changing it here
        // too.
        EXPECT_EQ(error, c.message);
    }
}

// --- what is not drawn ----------------------------------------------------------------------

TEST_F(SpriteTest, MissingPictureDrawsNothingAndIsLoggedOnce) {
    // The file exists but cannot be decoded, while nowhere.png does not exist: two ways to have no
    // picture, treated alike.
    content.WriteText("broken.png", "not a png at all");
    AddCamera();
    engine::LogCapture log;
    AddSprite("nowhere.png", {-2, 0, 0});
    AddSprite("broken.png", {2, 0, 0});
    // Several frames, so that a message repeated on each would break the count of two below.
    for (int i = 0; i < 3; ++i) {
        const Pixels frame = Frame();
        EXPECT_EQ(frame.At(360 - 120, 600), kGrey);
        EXPECT_EQ(frame.At(360 + 120, 600), kGrey);
    }
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("nowhere.png"));
    EXPECT_TRUE(log.Contains("broken.png"));
}

TEST_F(SpriteTest, InactiveDisabledAndRemovedSpritesAreNotDrawn) {
    AddCamera();
    auto& inactive = AddSprite("red.png", {-3, 0, 0});
    auto& disabled = AddSprite("red.png", {0, 0, 0});
    auto& removed = AddSprite("red.png", {3, 0, 0});
    Pixels frame = Frame();
    // The sprites at -3, 0 and 3 units are 180 pixels apart. Seeing all three first proves that
    // the grey found later comes from switching them off.
    for (int x : {180, 360, 540}) EXPECT_EQ(frame.At(x, 600), kRed);
    EXPECT_EQ(renderer->DrawableCount(), 3u);

    // Three different ways out of the picture: the entity made inactive, the component disabled,
    // and the entity removed.
    inactive.GetEntity().SetActive(false);
    disabled.SetEnabled(false);
    removed.GetEntity().Remove();
    engine.RunFrame(1.0f / 60.0f);  // the removal lands at the end of this frame
    frame = Frame();
    for (int x : {180, 360, 540}) EXPECT_EQ(frame.At(x, 600), kGrey) << x;
    EXPECT_EQ(renderer->DrawableCount(), 0u);

    inactive.GetEntity().SetActive(true);
    EXPECT_EQ(Frame().At(180, 600), kRed) << "shown again when active again";
}

TEST_F(SpriteTest, WithoutALiveCameraOnlyTheBackgroundIsDrawn) {
    AddSprite("red.png", {0, 0, 0});
    EXPECT_EQ(Frame().At(360, 600), kBlack) << "no camera: the default background";
    EXPECT_EQ(renderer->ActiveCamera(), nullptr);

    // The two cameras have different backgrounds and centres, so the pixels tell which of them
    // drew the frame.
    auto& first = AddCamera({0, 0}, 20, kWhite);
    auto& second = AddCamera({4, 0}, 20, kGreen);
    EXPECT_EQ(renderer->ActiveCamera(), &first);
    first.SetEnabled(false);
    const Pixels frame = Frame();
    EXPECT_EQ(frame.At(360, 600), kGreen) << "the second camera draws while the first is off";
    // The second camera stands at x = 4, so the sprite at 0 appears 4 * 60 = 240 pixels left of
    // the centre.
    EXPECT_EQ(frame.At(360 - 240, 600), kRed) << "and through its own centre";
    // This camera is switched off through its entity, where the first was disabled as a component;
    // either way it stops being the one that draws.
    second.GetEntity().SetActive(false);
    first.SetEnabled(true);
    EXPECT_EQ(Frame().At(360, 600), kRed);
}

}  // namespace
