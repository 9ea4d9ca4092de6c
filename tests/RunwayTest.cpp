#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectLayout.h"
#include "support/HeadlessGame.h"
#include "world/cameras/FollowObjectScipt.h"

namespace {

using engine::Entity;
using engine::Vec2;
using testing_support::HeadlessGame;

// A box in world units.
struct Box {
    Vec2 min;
    Vec2 max;
    std::string what;
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

struct StoryLevel {
    std::string name;
};
void PrintTo(const StoryLevel& level, std::ostream* out) { *out << level.name; }

std::vector<StoryLevel> LevelsOf(std::initializer_list<const char*> stages) {
    std::vector<StoryLevel> levels;
    for (const char* stage : stages)
        for (int n = 1; n <= 5; ++n) levels.push_back({std::string(stage) + "Level" + std::to_string(n)});
    return levels;
}
// Every land level, the first stage's water levels aside.
std::vector<StoryLevel> LandLevels() {
    return LevelsOf({"SunnyForest", "DrLockesCircus", "DarkForest", "BeachCliffs"});
}

// What of the HUD's power-ups can cover the world: both buttons with their names, and the two
// portraits that show while a power-up is on.
constexpr const char* kPowerUpPanels[] = {
    "HUD/PowerUps/Buttons/Magnet",         "HUD/PowerUps/Buttons/Destroyer",
    "HUD/PowerUps/Buttons/Magnet/Caption", "HUD/PowerUps/Buttons/Destroyer/Caption",
    "HUD/PowerUps/PhychicPortrait",        "HUD/PowerUps/DogBoyPortrait"};

// The rest of the HUD that stays over the world while the runner plays: the hearts, the gems
// taken, the coin count and the pause button.
constexpr const char* kHudPanels[] = {"HUD/Hearts", "HUD/Gems", "HUD/Trinkets", "HUD/Menu/PauseButton"};

// The level opened headless; everything the runner meets is read from the scene as built.
struct RunwayTest : ::testing::TestWithParam<StoryLevel> {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;

    void SetUp() override {
        game.Input().SetSource(&idle);
        ASSERT_TRUE(game.Open(GetParam().name));
        game.Frames(1);
    }

    // The world boxes of every shape built for `entity` and below it.
    static void ShapesOf(const Entity& entity, std::vector<Box>& out) {
        for (const engine::Collider* shape : entity.GetComponents<engine::Collider>()) {
            b2Body* body = engine::PhysicsWorld::BodyOf(*shape);
            for (b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
                if (f->GetUserData().pointer != reinterpret_cast<uintptr_t>(shape)) continue;
                const b2AABB& box = f->GetAABB(0);
                out.push_back({{box.lowerBound.x, box.lowerBound.y},
                               {box.upperBound.x, box.upperBound.y},
                               entity.Path() + " (shape)"});
            }
        }
        for (const Entity* child : entity.Children()) ShapesOf(*child, out);
    }
    // The world boxes of every picture drawn for `entity` and below it.
    static void LooksOf(const Entity& entity, std::vector<Box>& out) {
        if (const auto* look = entity.GetComponent<engine::SpriteRenderer>(); look && entity.ActiveInHierarchy()) {
            const engine::Vec3 scale = entity.LossyScale();
            const Vec2 half{0.5f * look->Size.x * std::fabs(scale.x), 0.5f * look->Size.y * std::fabs(scale.y)};
            const engine::Vec3 at = entity.Position();
            out.push_back({{at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y}, entity.Path() + " (look)"});
        }
        for (const Entity* child : entity.Children()) LooksOf(*child, out);
    }

    // The gullies and pits: every stretch with no ground, from the bottom of the view up to the
    // lower of the grounds on its two sides, and below every ground down to the view's bottom.
    static void Gullies(const std::vector<Box>& ground, float viewBottom, std::vector<Box>& out) {
        std::vector<Box> pieces = ground;
        std::sort(pieces.begin(), pieces.end(), [](const Box& a, const Box& b) { return a.min.x < b.min.x; });
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            out.push_back({{pieces[i].min.x, viewBottom}, pieces[i].max, "under " + pieces[i].what});
            if (i + 1 < pieces.size() && pieces[i].max.x < pieces[i + 1].min.x)
                out.push_back({{pieces[i].max.x, viewBottom},
                               {pieces[i + 1].min.x, std::min(pieces[i].max.y, pieces[i + 1].max.y)},
                               "the gully after " + pieces[i].what});
        }
    }

    // Everything the runner can meet: the ground with its gullies, platforms, boxes, hazards and
    // every enemy, as built and as drawn.
    std::vector<Box> Runway(float viewBottom) {
        std::vector<Box> met;
        std::vector<Box> ground;
        ShapesOf(game.Find("Ground"), ground);
        Gullies(ground, viewBottom, met);
        for (const char* group : {"Platforms", "Boxes", "Hazards"}) {
            ShapesOf(game.Find(group), met);
            LooksOf(game.Find(group), met);
        }
        for (const char* tag : {"Enemy", "Cave"})
            for (Entity* e : game.Engine().FindAllWithTag(tag)) {
                ShapesOf(*e, met);
                LooksOf(*e, met);
            }
        return met;
    }

    // Sweeps the view from the start to past the finish and fails at the first of `paths` (HUD
    // panels) that covers anything the runner meets.
    template <std::size_t N>
    void ExpectNoPanelCoversTheRunway(const char* const (&paths)[N]) {
        ExpectNoPanelCovers(
            paths, [this](float viewBottom) { return Runway(viewBottom); }, 20u);
    }

    // The same sweep over what `meets` gives for the view's bottom edge, of which there must be
    // at least `fewest` boxes.
    template <std::size_t N, typename Meets>
    void ExpectNoPanelCovers(const char* const (&paths)[N], Meets meets, std::size_t fewest) {
        Entity& cameraEntity = game.Find("Main Camera");
        const auto* camera = cameraEntity.GetComponent<engine::Camera>();
        const auto* follow = cameraEntity.GetComponent<game::FollowObjectScipt>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(follow, nullptr);
        ASSERT_FALSE(follow->FollowY) << "on land the view keeps its height";

        std::vector<engine::UiRect> panels;
        for (const char* path : paths) {
            const auto rect = engine::RectLayout::FrameRect(game.Find(path));
            ASSERT_TRUE(rect.has_value()) << path;
            panels.push_back(*rect);
        }

        const engine::WorldView start = camera->View();
        const float halfHeight = 0.5f * static_cast<float>(engine::kReferenceHeight) / start.pixelsPerUnit;
        const std::vector<Box> met = meets(start.center.y - halfHeight);
        ASSERT_GE(met.size(), fewest) << "what the player meets in the level was not found";
        const float finish = game.Find("Finish").Position().x;
        ASSERT_GT(finish, start.center.x);

        // A step of a tenth of a unit is six reference pixels: no box slips between two views.
        for (float x = start.center.x; x <= finish + 6.0f; x += 0.1f) {
            engine::WorldView view = start;
            view.center.x = x;
            for (std::size_t p = 0; p < panels.size(); ++p) {
                const Vec2 a = view.ToWorld(panels[p].min);
                const Vec2 b = view.ToWorld(panels[p].Max());
                const Box panel{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, ""};
                for (const Box& thing : met)
                    ASSERT_FALSE(panel.Overlaps(thing))
                        << paths[p] << " covers " << thing.what << " with the view's centre at x " << x;
            }
        }
    }
};

// The camera of a land level follows the runner along x only. Swept from the start to the
// finish, the view never puts a power-up button, its name or a power-up's portrait over
// anything the runner meets on the way: ground edges, gullies and pits, hazards or enemies.
TEST_P(RunwayTest, NoPowerUpButtonOrPortraitCoversWhatTheRunnerMeets) { ExpectNoPanelCoversTheRunway(kPowerUpPanels); }

// Nor do the hearts, the gems, the coin count or the pause button hide a hazard or a gully.
TEST_P(RunwayTest, NoHudPanelCoversWhatTheRunnerMeets) { ExpectNoPanelCoversTheRunway(kHudPanels); }

INSTANTIATE_TEST_SUITE_P(LandLevels, RunwayTest, ::testing::ValuesIn(LandLevels()),
                         [](const auto& info) { return info.param.name; });

// The water levels' camera follows the swimmer along x only as well.
using WaterRunwayTest = RunwayTest;

// Their crystals kill at a touch: the HUD never hides one. The rocks of the cave's roof run
// under the hearts and the gems all along, and are meant to.
TEST_P(WaterRunwayTest, NoHudPanelCoversACrystal) {
    ExpectNoPanelCovers(
        kHudPanels,
        [this](float) {
            std::vector<Box> crystals;
            for (Entity* wall : game.Find("Walls").Children())
                if (wall->Name().rfind("Crystal", 0) == 0) {
                    ShapesOf(*wall, crystals);
                    LooksOf(*wall, crystals);
                }
            return crystals;
        },
        2u);
}

INSTANTIATE_TEST_SUITE_P(WaterLevels, WaterRunwayTest, ::testing::ValuesIn(LevelsOf({"UnderWaterKingdom"})),
                         [](const auto& info) { return info.param.name; });

}  // namespace
