/*
 * Checks the numbers behind the UI layout: the scale a canvas takes from its scaler, the rect an
 * element takes inside its parent, and the chain of both that turns canvas units into frame
 * pixels. Nothing is drawn and no frame is run. The expected values rest on a frame of 720 × 1200
 * pixels with y growing downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectLayout.h"

namespace {

using engine::CanvasScaler;
using engine::RectLayout;
using engine::UiRect;
using engine::Vec2;

void ExpectNear(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

TEST(CanvasScaler, ScreenSizeFactorBlendsWidthAndHeightRatiosGeometrically) {
    struct Case {
        Vec2 reference;
        float match;
        float expected;
    };
    const float widthRatio = 720.0f / 1080.0f;
    const float heightRatio = 1200.0f / 1920.0f;
    // The factor is widthRatio^(1 − match) × heightRatio^match. A reference 360 wide and 1200 high
    // gives the ratios 2 and 1, so an even blend is the root of 2, about 1.414, where a plain
    // average would give 1.5. A match of 3 counts as 1, and a zero in the reference gives a factor
    // of 1.
    const std::vector<Case> cases{
        {{720, 1200}, 0.0f, 1.0f},
        {{720, 1200}, 0.7f, 1.0f},
        {{1080, 1920}, 0.0f, widthRatio},
        {{1080, 1920}, 1.0f, heightRatio},
        {{1080, 1920}, 0.5f, std::sqrt(widthRatio * heightRatio)},
        {{360, 1200}, 0.5f, std::sqrt(2.0f)},
        {{1080, 1920}, 3.0f, heightRatio},  // match is clamped
        {{0, 1920}, 0.5f, 1.0f},            // a broken reference leaves the layout as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reference.x) + "x" + std::to_string(c.reference.y) + " match " +
                     std::to_string(c.match));
        EXPECT_NEAR(CanvasScaler::ScreenSizeFactor({720, 1200}, c.reference, c.match), c.expected, 1e-5f);
    }
}

struct LayoutTest : ::testing::Test {
    engine::Engine engine;
    // Refers into the engine above, so engine has to be declared first.
    engine::Scene& scene = engine.Scenes().CreateScene("Layout");
};

TEST_F(LayoutTest, TheScalerComponentFollowsItsMode) {
    auto& entity = scene.CreateEntity("Canvas");
    auto& canvas = entity.AddComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f) << "no scaler";
    auto& scaler = entity.AddComponent<CanvasScaler>();
    scaler.ConstantScale = 1.5f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.5f);
    scaler.ScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.ReferenceResolution = {1080, 1920};
    // A match of 1 follows the height alone: 1200 / 1920 = 0.625. The constant 1.5 is still set
    // but has no effect in this mode. The unit rect is the frame divided by the factor, so its
    // width is 720 / 0.625 = 1152.
    scaler.MatchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.625f);
    ExpectNear(canvas.UnitRect(), {{0, 0}, {1152, 1920}});
}

TEST(RectLayout, PlacesElementsByAnchorsPivotSizeAndOffset) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        UiRect expected;
    };
    const UiRect parent{{100, 200}, {400, 600}};
    // The anchors span part of the parent and Size is added to that span. The pivot, a fraction of
    // the element, lands on the same fraction of the span, moved by Offset. For the 20 inset the
    // span is 400 × 600, so the size is 360 × 560; the pivot lies at (300, 500), and half the size
    // back from there is (120, 220).
    const std::vector<Case> cases{
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {{250, 475}, {100, 50}}},
        {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {{260, 455}, {100, 50}}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {16, 24}, {{116, 224}, {80, 40}}},
        {"bottom-right by its own corner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -10}, {{410, 750}, {80, 40}}},
        {"pivot turns about the anchor", {0.5f, 0}, {0.5f, 0}, {0, 1}, {60, 30}, {0, 0}, {{300, 170}, {60, 30}}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{100, 200}, {400, 600}}},
        {"stretched with a 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {{120, 220}, {360, 560}}},
        {"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 10}, {{100, 210}, {400, 120}}},
        {"right half, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {5, 0}, {{305, 200}, {200, 600}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        auto& entity = engine.Scenes().CreateScene("S").CreateEntity("E");
        auto& layout = entity.AddComponent<RectLayout>();
        layout.AnchorMin = c.anchorMin;
        layout.AnchorMax = c.anchorMax;
        layout.Pivot = c.pivot;
        layout.Size = c.size;
        layout.Offset = c.offset;
        ExpectNear(layout.Place(parent), c.expected);
    }
}

TEST_F(LayoutTest, FrameRectsGoThroughEveryLayoutUpToTheCanvasAndItsScale) {
    auto& canvasEntity = scene.CreateEntity("Canvas");
    canvasEntity.AddComponent<engine::Canvas>();
    auto& scaler = canvasEntity.AddComponent<CanvasScaler>();
    scaler.ConstantScale = 2.0f;  // the canvas is 360 × 600 units

    auto& panel = scene.CreateEntity("Panel", &canvasEntity);
    auto& panelLayout = panel.AddComponent<RectLayout>();
    panelLayout.AnchorMin = {0, 0.5f};
    panelLayout.AnchorMax = {1, 1};
    // In units the panel lies at (10, 310) and measures 340 × 280, since the lower half starts at
    // 300; twice that is the expected (20, 620) and 680 × 560.
    panelLayout.Size = {-20, -20};  // 10 units in from each edge of the lower half

    auto& holder = scene.CreateEntity("Holder", &panel);  // no layout: fills the panel
    auto& icon = scene.CreateEntity("Icon", &holder);
    auto& iconLayout = icon.AddComponent<RectLayout>();
    iconLayout.AnchorMin = iconLayout.AnchorMax = {1, 0};
    iconLayout.Pivot = {1, 0};
    // The icon's top-right corner sits on the panel's, at (350, 310) in units, so the icon starts
    // at (320, 310), which doubles to (640, 620). The holder in between passes the panel's rect on
    // unchanged.
    iconLayout.Size = {30, 30};

    const auto panelRect = RectLayout::FrameRect(panel);
    ASSERT_TRUE(panelRect.has_value());
    ExpectNear(*panelRect, {{20, 620}, {680, 560}});
    ExpectNear(*RectLayout::FrameRect(holder), *panelRect);
    const auto iconRect = RectLayout::FrameRect(icon);
    ASSERT_TRUE(iconRect.has_value());
    ExpectNear(*iconRect, {{640, 620}, {60, 60}});
    ExpectNear(*RectLayout::FrameRect(canvasEntity), {{0, 0}, {720, 1200}});

    auto& loose = scene.CreateEntity("Loose");
    loose.AddComponent<RectLayout>();
    EXPECT_FALSE(RectLayout::FrameRect(loose).has_value()) << "no canvas above";
}

}  // namespace
