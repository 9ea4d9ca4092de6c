/*
 * Tests the scenery that scrolls past the player: decorations, background tiles, cave sections
 * with their wall pieces, and sprites with random materials. The fixture builds entities, a test
 * sets the components' public fields, and Step() runs frames of a fixed length, so that distances
 * and waits can be worked out in frames. Start work happens in the first Step() an active
 * component sees, so fields set before it still count. The random generator and the time scale are
 * shared by everything in a test: tests that depend on draws seed the generator first, and a
 * cave's start work resets the time scale to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "support/LevelFixture.h"
#include "world/scenery/AssetsMovement.h"
#include "world/scenery/BackgroundMovement.h"
#include "world/scenery/CaveScript.h"
#include "world/scenery/PutImageBack.h"
#include "world/scenery/RandomMatScript.h"
#include "world/scenery/StoneSpritesScript.h"

namespace {

using engine::Entity;
using engine::Vec3;

// In seconds. A piece with speed 5 moves 0.1 units a frame, and a wait of 0.5 s lasts 25 frames at
// time scale 1.
constexpr float kFrame = 0.02f;
// Leaves out bubbles.svg, the sprite Decoration() begins with, so a changed sprite can be told
// from an untouched one.
const std::vector<std::string> kDecor = {"sprites/decor/coral_1.svg", "sprites/decor/coral_2.svg",
                                         "sprites/decor/kelp_1.svg", "sprites/decor/kelp_2.svg",
                                         "sprites/decor/rock_1.svg"};

std::vector<engine::AssetRef<engine::SpriteKind>> SpriteRefs(const std::vector<std::string>& paths) {
    std::vector<engine::AssetRef<engine::SpriteKind>> refs;
    for (const auto& p : paths) refs.push_back({p});
    return refs;
}

bool Listed(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// For positions reached by adding up many small moves. Positions that are assigned outright are
// compared exactly in the tests.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct SceneryTest : testing_support::GameFixture {
    void Step(int frames = 1) { Frames(frames, kFrame); }

    // Sets the world position, also under a parent; tests that need a local one call
    // SetLocalPosition() themselves.
    Entity& Place(const std::string& name, Vec3 at, Entity* parent = nullptr) {
        Entity& e = scene.CreateEntity(name, parent);
        e.SetPosition(at);
        return e;
    }

    // A decoration with a sprite display, built as a scene would build it.
    game::AssetsMovement& Decoration(Vec3 at, float speed, float endX, Vec3 spawn) {
        Entity& e = Place("Decoration", at);
        engine.BeginBuild();
        e.AddComponent<engine::SpriteRenderer>().Sprite = {"sprites/decor/bubbles.svg"};
        auto& d = e.AddComponent<game::AssetsMovement>();
        d.MovementSpeed = speed;
        d.EndPositionX = endX;
        d.SpawnPosition = spawn;
        // The options without a parameter here are set by the tests on the returned reference,
        // before the first Step() uses them.
        engine.EndBuild();
        return d;
    }

    // A cave with two variants per wall, each variant carrying `piecesPerVariant` pieces.
    struct Cave {
        // All pointers here refer to things the scene owns, so a Cave can be copied or returned
        // freely but must not be used after the scene closes.
        game::CaveScript* script;
        std::vector<Entity*> upper, lower;
        // Indexed by variant first, then by piece. Only the upper wall's pieces are kept for the
        // tests; the lower wall gets as many.
        std::vector<std::vector<Entity*>> upperPieces;
    };
    // With 16 pieces per variant this makes four variant entities and 64 pieces. Equal ymin and
    // ymax fix the height, which takes the randomness out of the cave's y.
    Cave MakeCave(Vec3 at, float ymin, float ymax, int piecesPerVariant = 0) {
        Cave cave;
        Entity& root = Place("Cave", at);
        engine.BeginBuild();
        for (int v = 0; v < 2; ++v) {
            // Walks both walls for each variant number, so index v in upper and in lower is
            // variant v; the address of the list tells which wall is being built.
            for (auto* wall : {&cave.upper, &cave.lower}) {
                Entity& variant = scene.CreateEntity(wall == &cave.upper ? "Upper" : "Lower", &root);
                variant.SetTag("Cave");
                auto& stones = variant.AddComponent<game::StoneSpritesScript>();
                std::vector<Entity*> pieces;
                for (int p = 0; p < piecesPerVariant; ++p) {
                    pieces.push_back(&scene.CreateEntity("Piece" + std::to_string(p), &variant));
                    // Being a child is not enough: a piece is rolled only when it is listed in
                    // Sprites.
                    stones.Sprites.emplace_back(pieces.back());
                }
                if (wall == &cave.upper) cave.upperPieces.push_back(pieces);
                wall->push_back(&variant);
            }
        }
        auto& c = root.AddComponent<game::CaveScript>();
        c.newYmin = ymin;
        c.newYmax = ymax;
        // Added in the same order as in cave.upper and cave.lower, so the numbers from
        // UpperVariant() and LowerVariant() can index those lists directly.
        for (Entity* u : cave.upper) c.UpperStone.emplace_back(u);
        for (Entity* l : cave.lower) c.LowerStone.emplace_back(l);
        engine.EndBuild();
        cave.script = &c;
        return cave;
    }
};

// --- moving left -------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    engine::Quat rotation;
    Vec3 scale;
    float timeScale;
    Vec3 expectedStep;  // world displacement after 10 frames at speed 5 (1 unit at scale 1)
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MoveLeftTest : public SceneryTest, public ::testing::WithParamInterface<MoveCase> {};

// Every scrolling piece moves the same way: along its own -x, turned with it, not scaled.
TEST_P(MoveLeftTest, EachKindOfScrollingPieceMovesAlongItsOwnNegativeX) {
    const MoveCase c = GetParam();
    engine::LogCapture log;  // the bare cave reports its missing walls
    const Vec3 start{100.0f, 0.0f, 2.0f};
    std::vector<Entity*> pieces;
    // A generic lambda, since all it needs from the three component types is a field called
    // MovementSpeed.
    auto add = [&](auto& component, Entity& e) {
        component.MovementSpeed = 5.0f;
        e.SetLocalRotation(c.rotation);
        e.SetLocalScale(c.scale);
        pieces.push_back(&e);
    };
    Entity& deco = Place("Decoration", start);
    add(deco.AddComponent<game::AssetsMovement>(), deco);
    Entity& tile = Place("Tile", start);
    add(tile.AddComponent<game::BackgroundMovement>(), tile);
    Entity& cave = Place("Cave", start);
    auto& caveScript = cave.AddComponent<game::CaveScript>();
    // Leaves the cave one possible height, so its random placing at the start cannot move it off y
    // 0.
    caveScript.newYmin = caveScript.newYmax = start.y;
    // Far out of reach from x 100, so the cave does not jump back while its steps are measured.
    caveScript.AfterX_Return = -1000.0f;
    add(caveScript, cave);
    Step();  // starts; the cave sets the time scale to 1 in its start work
    // Set only after the first step; set earlier, the cave's start work would put it back to 1 and
    // the halfTime and frozen cases would move a full unit.
    engine::Time::SetScale(c.timeScale);
    // Taken after the first step, which has already moved the pieces, so exactly ten frames are
    // measured: 5 * 0.02 * 10 = 1 unit at scale 1.
    std::vector<Vec3> before;
    for (Entity* e : pieces) before.push_back(e->Position());
    Step(10);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i]->Name());
        ExpectNear(pieces[i]->Position() - before[i], c.expectedStep);
    }
}

// A scale of 3 must still give 1 unit, half time gives 0.5, and a quarter turn about z points the
// piece's own -x at the world's -y.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveLeftTest,
    ::testing::Values(MoveCase{"plain", engine::Quat(1, 0, 0, 0), Vec3(1.0f), 1.0f, {-1.0f, 0.0f, 0.0f}},
                      MoveCase{"scaledEntity", engine::Quat(1, 0, 0, 0), Vec3(3.0f), 1.0f, {-1.0f, 0.0f, 0.0f}},
                      MoveCase{"halfTime", engine::Quat(1, 0, 0, 0), Vec3(1.0f), 0.5f, {-0.5f, 0.0f, 0.0f}},
                      MoveCase{"turnedAboutZ", engine::EulerDegrees(0, 0, 90), Vec3(1.0f), 1.0f, {0.0f, -1.0f, 0.0f}},
                      MoveCase{"frozen", engine::Quat(1, 0, 0, 0), Vec3(1.0f), 0.0f, {0.0f, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- thresholds ----------------------------------------------------------------------------

struct ThresholdCase {
    const char* name;
    float threshold;
    float x;
    // Whether one step puts the piece at the spawn x; otherwise it must stay exactly at x.
    bool sentBack;
};
void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }

class ThresholdTest : public SceneryTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Only a position strictly below the threshold counts, for decorations and caves alike.
TEST_P(ThresholdTest, OnlyAnXStrictlyBelowTheThresholdSendsThePieceBack) {
    const ThresholdCase c = GetParam();
    const Vec3 spawn{40.0f, 3.0f, 1.0f};
    // Speed 0 keeps x where the case puts it, so the comparison with the threshold is tested
    // without a move blurring it.
    auto& deco = Decoration({c.x, 0.0f, 1.0f}, 0.0f, c.threshold, spawn);
    auto cave = MakeCave({c.x, 0.0f, 1.0f}, 0.0f, 0.0f);
    cave.script->MovementSpeed = 0.0f;
    cave.script->AfterX_Return = c.threshold;
    cave.script->SpawnPositionX = spawn.x;
    Step();
    // Exact comparison works because x is either left untouched or assigned. With threshold -20, a
    // piece at -20 stays there and one at -20.01 goes to 40.
    EXPECT_EQ(deco.GetEntity().Position().x, c.sentBack ? spawn.x : c.x) << "decoration";
    EXPECT_EQ(cave.script->GetEntity().Position().x, c.sentBack ? spawn.x : c.x) << "cave";
}

INSTANTIATE_TEST_SUITE_P(Cases, ThresholdTest,
                         ::testing::Values(ThresholdCase{"exactlyAtZero", 0.0f, 0.0f, false},
                                           ThresholdCase{"justBelowZero", 0.0f, -0.001f, true},
                                           ThresholdCase{"exactlyAtMinusTwenty", -20.0f, -20.0f, false},
                                           ThresholdCase{"justBelowMinusTwenty", -20.0f, -20.01f, true},
                                           ThresholdCase{"above", -20.0f, -19.99f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- decorations ---------------------------------------------------------------------------

TEST_F(SceneryTest, AtTheStartADecorationTakesARandomSpriteAndAUniformScaleFromItsRanges) {
    // A fixed seed repeats the same draws on every run, so the checks on their spread below cannot
    // fail by chance now and then.
    engine::Random::Seed(21);
    std::vector<game::AssetsMovement*> decos;
    // With 60 draws from five sprites, the chance that some sprite never comes out is below one in
    // a hundred thousand, so a missing one points to the choice itself.
    for (int i = 0; i < 60; ++i) {
        auto& d = Decoration({0.0f, 0.0f, 0.0f}, 0.0f, -100.0f, {});
        d.ChangeSprites = true;
        d.Sprites = SpriteRefs(kDecor);
        d.RandomScale = true;
        d.ScaleMin = 0.5f;
        d.ScaleMax = 1.5f;
        decos.push_back(&d);
    }
    Step();
    std::set<std::string> seen;
    // Both begin outside the range 0.5 to 1.5, so the first decoration replaces them.
    float smallest = 10.0f, largest = 0.0f;
    for (auto* d : decos) {
        const std::string shown = d->GetEntity().GetComponent<engine::SpriteRenderer>()->Sprite.path;
        ASSERT_TRUE(Listed(kDecor, shown)) << shown;
        seen.insert(shown);
        const Vec3 scale = d->GetEntity().LocalScale();
        // Vec3 of a single number has it on all three axes, so this checks that the scale is
        // uniform as well as its size.
        ASSERT_EQ(scale, Vec3(d->LastScale()));
        smallest = std::min(smallest, scale.x);
        largest = std::max(largest, scale.x);
    }
    EXPECT_EQ(seen.size(), kDecor.size()) << "every sprite, the last included, can come out";
    EXPECT_GE(smallest, 0.5f);
    EXPECT_LE(largest, 1.5f);
    // The bounds above would also hold for a constant scale of 1; these two show that the draws
    // reach towards both ends.
    EXPECT_LT(smallest, 0.7f);
    EXPECT_GT(largest, 1.3f);
}

TEST_F(SceneryTest, WithEveryOptionOffADecorationKeepsItsSpriteAndScale) {
    // At 0.2 units a frame x falls to -0.6 in the third frame, below -0.5, so the 20 frames cover
    // the start and one return.
    auto& d = Decoration({0.0f, 0.0f, 0.0f}, 10.0f, -0.5f, {5.0f, 1.0f, 0.0f});
    // The list is filled to show that it does nothing while ChangeSprites is off.
    d.Sprites = SpriteRefs(kDecor);
    d.GetEntity().SetLocalScale(Vec3(2.0f));
    Step(20);
    EXPECT_EQ(d.GetEntity().GetComponent<engine::SpriteRenderer>()->Sprite.path, "sprites/decor/bubbles.svg");
    EXPECT_EQ(d.GetEntity().LocalScale(), Vec3(2.0f));
}

TEST_F(SceneryTest, AnImmediateReturnRedrawsTheScaleButKeepsTheSprite) {
    engine::Random::Seed(4);
    const Vec3 spawn{1.0f, 2.0f, 3.0f};
    auto& d = Decoration(spawn, 60.0f, 0.0f, spawn);  // 1.2 units a frame: back every frame
    d.ChangeSprites = true;
    d.Sprites = SpriteRefs(kDecor);
    d.RandomScale = true;
    d.ScaleMin = 1.0f;
    d.ScaleMax = 4.0f;
    auto* renderer = d.GetEntity().GetComponent<engine::SpriteRenderer>();
    // The start work picks the sprite in this step. Later immediate returns must leave that choice
    // alone.
    Step();
    const std::string first = renderer->Sprite.path;
    std::set<float> scales;
    for (int i = 0; i < 20; ++i) {
        Step();
        // Exact, since the return assigns the spawn position after the frame's move; each frame
        // goes from x 1 to -0.2 and back.
        ASSERT_EQ(d.GetEntity().Position(), spawn) << "frame " << i;
        ASSERT_EQ(renderer->Sprite.path, first) << "frame " << i;
        ASSERT_EQ(d.GetEntity().LocalScale(), Vec3(d.LastScale()));
        scales.insert(d.LastScale());
    }
    // The set drops duplicates, so 20 entries mean that no return reused an earlier scale.
    EXPECT_EQ(scales.size(), 20u) << "a new scale at every return";
    EXPECT_FALSE(d.IsWaitingToSpawn());
}

TEST_F(SceneryTest, ADelayedReturnStartsOneWaitPerPassAndTheDecorationScrollsOnMeanwhile) {
    engine::Random::Seed(8);
    const Vec3 spawn{10.0f, -2.0f, 4.0f};
    auto& d = Decoration({0.05f, 0.0f, 0.0f}, 5.0f, 0.0f, spawn);
    d.TimeDelay = true;
    // Equal limits leave one possible wait, 0.5 s, which makes the frame counts below exact.
    d.TimeMin = 0.5f;
    d.TimeMax = 0.5f;
    d.ChangeSprites = true;
    d.Sprites = SpriteRefs(kDecor);
    d.RandomScale = true;
    d.ScaleMin = 2.0f;
    d.ScaleMax = 3.0f;
    Entity& e = d.GetEntity();
    Step();  // x -0.05: past it; the wait of 0.5 s begins
    EXPECT_TRUE(d.IsWaitingToSpawn());
    // Read once the wait has begun, so the later difference shows that the scale is drawn at the
    // return and not when the wait starts.
    const float scaleBefore = d.LastScale();
    float lastX = e.Position().x;
    for (int frame = 1; frame < 25; ++frame) {
        Step();
        // The decoration is past the threshold in each of these frames; without a guard every one
        // would start another routine, and each would send it back later.
        ASSERT_EQ(engine.Routines().Count(), 1u) << "one wait however long it stays past, frame " << frame;
        ASSERT_LT(e.Position().x, lastX);
        lastX = e.Position().x;
    }
    // The move goes on at 0.1 a frame during the wait: 24 frames take x from -0.05 to -2.45.
    EXPECT_NEAR(lastX, -0.05f - 24 * 0.1f, 1e-3f);
    Step();  // 25 frames of 0.02 s: the wait is over
    EXPECT_EQ(e.Position(), spawn);
    EXPECT_FALSE(d.IsWaitingToSpawn());
    EXPECT_EQ(engine.Routines().Count(), 0u);
    EXPECT_NE(d.LastScale(), scaleBefore);
    EXPECT_EQ(e.LocalScale(), Vec3(d.LastScale()));
    // It scrolls in from the spawn position and the next pass starts the next wait.
    Step(101);
    // 101 frames at 0.1 take x from 10 to about -0.1. A hundred would end at about 0, where
    // rounding would decide whether the threshold was passed.
    EXPECT_LT(e.Position().x, 0.0f);
    EXPECT_TRUE(d.IsWaitingToSpawn());
}

TEST_F(SceneryTest, DelayedReturnsWaitBetweenTimeMinAndTimeMaxOfScaledTimeAndPickNewSprites) {
    engine::Random::Seed(13);
    // Parked past the threshold and sent back to the same place: every return starts a new wait.
    auto& d = Decoration({-1.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {-1.0f, 0.0f, 0.0f});
    d.TimeDelay = true;
    d.TimeMin = 0.5f;
    d.TimeMax = 1.5f;
    d.ChangeSprites = true;
    d.Sprites = SpriteRefs(kDecor);
    auto* renderer = d.GetEntity().GetComponent<engine::SpriteRenderer>();
    std::vector<int> waits;
    std::set<std::string> sprites;
    // Counts the frames of the current wait. This relies on at least one frame between two waits
    // in which IsWaitingToSpawn() is false; otherwise two waits would be counted as one.
    int waiting = 0;
    // Sixty waits near the longest length, about 76 frames each, still fit in 5000 frames; the
    // limit only ends a run in which waits stop coming.
    for (int frame = 0; frame < 5000 && waits.size() < 60; ++frame) {
        Step();
        if (d.IsWaitingToSpawn()) {
            ++waiting;
        } else if (waiting > 0) {
            waits.push_back(waiting);
            sprites.insert(renderer->Sprite.path);
            waiting = 0;
        }
    }
    ASSERT_EQ(waits.size(), 60u);
    const auto [shortest, longest] = std::minmax_element(waits.begin(), waits.end());
    EXPECT_GE(*shortest * kFrame, 0.5f - 1e-4f);
    // A wait can end only on a frame, so the longest may overrun TimeMax by up to one frame; the
    // small extra term is for rounding.
    EXPECT_LE(*longest * kFrame, 1.5f + kFrame + 1e-4f);
    // Together with the next check this shows that the waits spread over the range instead of
    // bunching in the middle.
    EXPECT_LT(*shortest * kFrame, 0.65f);
    EXPECT_GT(*longest * kFrame, 1.35f);
    EXPECT_GT(sprites.size(), 1u) << "each delayed return shows a new random sprite";

    // Game time, not real time: at half speed a wait of exactly 1 s takes 100 frames.
    d.TimeMin = d.TimeMax = 1.0f;
    while (d.IsWaitingToSpawn()) Step();
    // The last wait from the old range has run out by now; this step starts one of exactly 1 s.
    Step();
    ASSERT_TRUE(d.IsWaitingToSpawn());
    engine::Time::SetScale(0.5f);
    int frames = 0;
    // At scale 0.5 a frame adds 0.01 s of game time, so 1 s takes 100 frames. The limit keeps a
    // wait that never ends from hanging the test.
    while (d.IsWaitingToSpawn() && frames < 1000) {
        Step();
        ++frames;
    }
    // One frame either way, because a hundred added fractions need not reach exactly 1.
    EXPECT_NEAR(frames, 100, 1);
}

TEST_F(SceneryTest, AWaitCutShortByDeactivationLetsTheNextPassStartAnother) {
    auto& d = Decoration({-1.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {20.0f, 0.0f, 0.0f});
    d.TimeDelay = true;
    d.TimeMin = d.TimeMax = 1.0f;
    Step();
    ASSERT_TRUE(d.IsWaitingToSpawn());
    // Deactivating the entity stops its routine, so the waiting mark must go with it. If the mark
    // stayed, the guard against a second wait would block all later ones and the decoration would
    // never return.
    d.GetEntity().SetActive(false);  // ends the wait for good
    d.GetEntity().SetActive(true);
    EXPECT_FALSE(d.IsWaitingToSpawn());
    Step();
    EXPECT_TRUE(d.IsWaitingToSpawn());
    // 50 frames of 0.02 s are the whole second of the new wait, and the last of them ends exactly
    // on the spawn position.
    Step(50);
    EXPECT_EQ(d.GetEntity().Position(), Vec3(20.0f, 0.0f, 0.0f));

    // Switching only the component off leaves its wait running: no second wait on return.
    d.GetEntity().SetPosition({-1.0f, 0.0f, 0.0f});
    Step();
    ASSERT_TRUE(d.IsWaitingToSpawn());
    // The opposite of the case above: the routine goes on while the component is off, so clearing
    // the mark here would let a second wait start beside the first.
    d.SetEnabled(false);
    d.SetEnabled(true);
    EXPECT_TRUE(d.IsWaitingToSpawn());
    Step();
    EXPECT_EQ(engine.Routines().Count(), 1u);
}

TEST_F(SceneryTest, ChangeSpritesWithoutSpritesOrWithoutADisplayIsReportedAndChangesNothing) {
    engine::LogCapture log;
    // Spawns where it already stands, past the threshold, so it keeps coming back and meets the
    // empty list again at its returns.
    auto& empty = Decoration({-1.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {-1.0f, 0.0f, 0.0f});
    empty.ChangeSprites = true;
    empty.TimeDelay = true;
    Entity& bare = Place("Bare", {0.0f, 0.0f, 0.0f});
    // Has sprites to choose from but nothing to show them on, the other half of the check.
    auto& noDisplay = bare.AddComponent<game::AssetsMovement>();
    noDisplay.ChangeSprites = true;
    noDisplay.Sprites = SpriteRefs(kDecor);
    Step(30);  // the empty one passes through a delayed return too
    EXPECT_EQ(empty.GetEntity().GetComponent<engine::SpriteRenderer>()->Sprite.path, "sprites/decor/bubbles.svg");
    EXPECT_TRUE(log.Contains("Decoration: AssetsMovement has ChangeSprites on but an empty Sprites list"));
    EXPECT_TRUE(log.Contains("Bare: AssetsMovement has ChangeSprites on but no SpriteRenderer"));
    // Counting all lines, not only finding the two, shows that later returns add no further
    // reports.
    EXPECT_EQ(log.Lines().size(), 2u) << "reported once, at the start";
}

// --- background tiles ----------------------------------------------------------------------

TEST_F(SceneryTest, ABackgroundTileNeverSendsItselfBack) {
    Entity& tile = Place("Tile", {0.0f, 1.0f, 32.0f});
    auto& scroll = tile.AddComponent<game::BackgroundMovement>();
    // 1 unit a frame, so 100 frames lead to x -100, far past anything that would count as the end
    // of a strip.
    scroll.MovementSpeed = 50.0f;
    // Set to show that the tile does not use it on its own; PutImageBack is what reads it.
    scroll.SpawnPos = 40.0f;
    Step(100);
    ExpectNear(tile.Position(), {-100.0f, 1.0f, 32.0f}, 1e-3f);
}

struct PutBackCase {
    const char* name;
    Vec3 tileAt;  // local, under a parent at parentAt
    Vec3 parentAt;
    // Becomes the tile's local x, whatever the parent's position.
    float spawnPos;
    // Goes into the zone's height field and becomes the tile's local y; the zone entity itself
    // stays at y 0.
    float zoneHeight;
};
void PrintTo(const PutBackCase& c, std::ostream* out) { *out << c.name; }

class PutImageBackTest : public SceneryTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutImageBackTest, ATileThatEntersIsPutBackToItsSpawnPosTheZonesHeightAndDepth32) {
    const PutBackCase c = GetParam();
    Entity& strip = Place("Strip", c.parentAt);
    Entity& tile = scene.CreateEntity("Tile", &strip);
    tile.SetLocalPosition(c.tileAt);
    tile.AddComponent<game::BackgroundMovement>().SpawnPos = c.spawnPos;
    Entity& zone = Place("Zone", {-30.0f, 0.0f, 0.0f});
    auto& putBack = zone.AddComponent<game::PutImageBack>();
    putBack.height = c.zoneHeight;
    // Called directly, so no physics world or colliders are needed; only the entity that entered
    // is filled in.
    putBack.OnTriggerBegin({nullptr, &tile, nullptr});
    // Local on purpose. In underMovedParent the tile ends at local (20, -1, 32), which is (24, 8,
    // 30) in the world under a parent at (4, 9, -2).
    EXPECT_EQ(tile.LocalPosition(), Vec3(c.spawnPos, c.zoneHeight, 32.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutImageBackTest,
    ::testing::Values(PutBackCase{"topLevel", {-31.0f, 7.0f, 5.0f}, {}, 58.0f, 2.5f},
                      PutBackCase{"underMovedParent", {-1.0f, -3.0f, 0.0f}, {4.0f, 9.0f, -2.0f}, 20.0f, -1.0f},
                      PutBackCase{"alreadyThere", {10.0f, 0.0f, 32.0f}, {}, 10.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneryTest, PutImageBackLeavesEverythingButBackgroundTilesAlone) {
    Entity& zone = Place("Zone", {});
    auto& putBack = zone.AddComponent<game::PutImageBack>();
    putBack.height = 5.0f;
    Entity& swimmer = Place("Swimmer", {1.0f, 2.0f, 0.0f});
    Entity& decoration = Place("Decoration", {3.0f, 4.0f, 0.0f});
    // A scrolling piece too, but not a background tile: having BackgroundMovement is what makes
    // the zone act.
    decoration.AddComponent<game::AssetsMovement>();
    putBack.OnTriggerBegin({nullptr, &swimmer, nullptr});
    putBack.OnTriggerBegin({nullptr, &decoration, nullptr});
    EXPECT_EQ(swimmer.Position(), Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(decoration.Position(), Vec3(3.0f, 4.0f, 0.0f));
}

// The whole loop with real shapes: two tiles scroll into the zone and come back to the right.
TEST_F(SceneryTest, ScrollingTilesAreCaughtByTheZoneAndKeepTheStripGoing) {
    engine::PhysicsWorld world;
    engine.AddSubsystem(world);
    engine.Provide<engine::PhysicsWorld>(&world);
    engine.BeginBuild();
    Entity& zone = Place("Zone", {-25.0f, 0.0f, 0.0f});
    auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
    // One unit wide around x -25, so its right edge is at -24.5.
    zoneBox.Size = {1.0f, 40.0f};
    zoneBox.IsTrigger = true;
    zone.AddComponent<game::PutImageBack>().height = 1.5f;
    std::vector<Entity*> tiles;
    for (int i = 0; i < 2; ++i) {
        // At x -10 and 10 with a width of 20, the tiles cover -20 to 0 and 0 to 20 and touch at 0.
        // Depth 30 differs from the 32 the zone assigns, so the change can be seen.
        Entity& tile = Place("Tile" + std::to_string(i), {-10.0f + 20.0f * i, 0.0f, 30.0f});
        tile.AddComponent<engine::BoxCollider>().Size = {20.0f, 20.0f};
        auto& scroll = tile.AddComponent<game::BackgroundMovement>();
        scroll.MovementSpeed = 10.0f;
        scroll.SpawnPos = 30.0f - 0.2f;  // one frame's move less, so the seam stays shut
        tiles.push_back(&tile);
    }
    engine.EndBuild();
    // After 23 frames the first tile's left edge (-24.6) is inside the zone (right edge -24.5);
    // the next physics step notices, before that frame's move.
    Step(23);
    // 23 moves of 0.2 from -10. One frame earlier the left edge was at -24.4, still short of the
    // zone.
    EXPECT_NEAR(tiles[0]->Position().x, -14.6f, 1e-3f);
    Step();
    // The physics step puts the tile at 29.8 and the same frame's move takes it on to 29.6.
    EXPECT_NEAR(tiles[0]->Position().x, 29.8f - 0.2f, 1e-3f) << "the first tile went round";
    EXPECT_NEAR(tiles[0]->Position().y, 1.5f, 1e-5f);
    EXPECT_EQ(tiles[0]->Position().z, 32.0f);
    EXPECT_NEAR(tiles[1]->Position().x, 10.0f - 0.2f * 24, 1e-3f) << "the second one has not arrived yet";
    // The world is a local and dies before the fixture's engine. The scene is closed first, while
    // its colliders still have their world, and then both registrations are undone so that the
    // engine keeps no pointer to it.
    engine.Scenes().CloseAll();
    engine.RemoveSubsystem(world);
    engine.Provide<engine::PhysicsWorld>(nullptr);
}

// --- cave sections -------------------------------------------------------------------------

TEST_F(SceneryTest, ACaveStartsAtTimeScaleOneWithOneVariantPerWallAtARandomHeight) {
    engine::Random::Seed(17);
    // Any value but 1 would do; it shows that the caves' start work really sets the scale.
    engine::Time::SetScale(2.5f);
    std::vector<Cave> caves;
    for (int i = 0; i < 40; ++i) caves.push_back(MakeCave({5.0f, 0.0f, 7.0f}, -3.0f, 2.0f));
    // Fields may still change here, before the first step. Standing still keeps x exactly 5.
    for (auto& c : caves) c.script->MovementSpeed = 0.0f;
    Step();
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    std::set<int> upperSeen, lowerSeen;
    float lowest = 10.0f, highest = -10.0f;
    for (const auto& c : caves) {
        const int u = c.script->UpperVariant(), l = c.script->LowerVariant();
        // A variant number is 0 or 1, so 1 - u is the other one: on each wall exactly one of the
        // two is active.
        ASSERT_TRUE(c.upper[u]->ActiveSelf());
        ASSERT_FALSE(c.upper[1 - u]->ActiveSelf());
        ASSERT_TRUE(c.lower[l]->ActiveSelf());
        ASSERT_FALSE(c.lower[1 - l]->ActiveSelf());
        upperSeen.insert(u);
        lowerSeen.insert(l);
        const Vec3 at = c.script->GetEntity().Position();
        ASSERT_EQ(at.x, 5.0f);
        ASSERT_EQ(at.z, 7.0f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_EQ(upperSeen.size(), 2u);
    EXPECT_EQ(lowerSeen.size(), 2u);
    EXPECT_GE(lowest, -3.0f);
    EXPECT_LE(highest, 2.0f);
    // Shows that the heights use the range from -3 to 2 widely and do not gather around one value.
    EXPECT_LT(lowest, -2.5f);
    EXPECT_GT(highest, 1.5f);
}

TEST_F(SceneryTest, ACaveReturnsToSpawnXAtANewHeightAndRedrawsTheChosenVariantsPieces) {
    engine::Random::Seed(29);
    // Sixteen pieces per variant, so that a fresh roll repeats the old pattern only once in 65536
    // times; with few pieces the comparison below would often find equal patterns.
    auto cave = MakeCave({0.0f, 0.0f, -1.0f}, 1.0f, 4.0f, 16);
    auto& c = *cave.script;
    c.MovementSpeed = 100.0f;  // 2 units a frame
    c.AfterX_Return = -1.0f;
    // The next move leads from 0.5 to -1.5, below -1 again, so the cave returns in every frame of
    // the loop.
    c.SpawnPositionX = 0.5f;
    Step();  // start; x -2: returns in the same frame step
    // Which pieces of an upper variant are switched on, in list order.
    auto pattern = [&](int variant) {
        std::vector<bool> shown;
        for (Entity* p : cave.upperPieces[variant]) shown.push_back(p->ActiveSelf());
        return shown;
    };
    int repeatsChecked = 0;
    int previous = c.UpperVariant();
    std::vector<bool> previousPattern = pattern(previous);
    for (int i = 0; i < 30; ++i) {
        Step();
        const Vec3 at = c.GetEntity().Position();
        ASSERT_EQ(at.x, 0.5f);
        ASSERT_GE(at.y, 1.0f);
        ASSERT_LE(at.y, 4.0f);
        ASSERT_EQ(at.z, -1.0f);
        const int u = c.UpperVariant(), l = c.LowerVariant();
        ASSERT_TRUE(cave.upper[u]->ActiveSelf() && !cave.upper[1 - u]->ActiveSelf());
        ASSERT_TRUE(cave.lower[l]->ActiveSelf() && !cave.lower[1 - l]->ActiveSelf());
        // Patterns of different variants belong to different pieces, so only a repeat of the same
        // variant shows whether a new roll took place.
        if (u == previous) {
            EXPECT_NE(pattern(u), previousPattern) << "the same variant again still rolls its pieces anew";
            ++repeatsChecked;
        }
        previous = u;
        previousPattern = pattern(u);
    }
    // Makes sure the check inside the if really ran; about half of the 30 returns should repeat
    // the variant.
    EXPECT_GT(repeatsChecked, 5);
}

struct DifficultyCase {
    int calls;
    // Each call moves both limits 0.25 towards the middle and adds 0.007 to the time scale. Four
    // calls give -2, 2 and 1.028; sixteen push the limits past each other to 1 and -1.
    float ymin, ymax;  // after the calls, from -3 .. 3
    float timeScale;
};
void PrintTo(const DifficultyCase& c, std::ostream* out) { *out << c.calls << " calls"; }

class CaveDifficultyTest : public SceneryTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(CaveDifficultyTest, AddDificulltyNarrowsTheRangeAndSpeedsUpTheGame) {
    const DifficultyCase d = GetParam();
    auto cave = MakeCave({0.0f, 0.0f, 0.0f}, -3.0f, 3.0f);
    auto& c = *cave.script;
    c.MovementSpeed = 0.0f;
    // The start work must come before the calls, because it sets the time scale to 1 and would
    // wipe out what they added.
    Step();
    for (int i = 0; i < d.calls; ++i) c.AddDificullty();
    EXPECT_FLOAT_EQ(c.newYmin, d.ymin);
    EXPECT_FLOAT_EQ(c.newYmax, d.ymax);
    EXPECT_NEAR(engine::Time::Scale(), d.timeScale, 1e-5f);
    // The next returns draw from the new range, even a crossed one.
    c.AfterX_Return = 1.0f;
    // The cave stands at x 0, below its raised threshold of 1, so it is sent back although its
    // speed is 0.
    for (int i = 0; i < 50; ++i) {
        Step();
        // Min and max put a crossed range in order: after 16 calls the height must lie between -1
        // and 1.
        ASSERT_GE(c.GetEntity().Position().y, std::min(d.ymin, d.ymax) - 1e-5f);
        ASSERT_LE(c.GetEntity().Position().y, std::max(d.ymin, d.ymax) + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaveDifficultyTest,
                         ::testing::Values(DifficultyCase{1, -2.75f, 2.75f, 1.007f},
                                           DifficultyCase{4, -2.0f, 2.0f, 1.028f},
                                           DifficultyCase{12, 0.0f, 0.0f, 1.084f},
                                           DifficultyCase{16, 1.0f, -1.0f, 1.112f}));

TEST_F(SceneryTest, AddDificulltyAddsToTheTimeScaleItFinds) {
    auto cave = MakeCave({}, 0.0f, 0.0f);
    Step();
    // Another part of the game may have changed the scale; the call must give 1.307, not the 1.007
    // it would reach from 1.
    engine::Time::SetScale(1.3f);
    cave.script->AddDificullty();
    EXPECT_NEAR(engine::Time::Scale(), 1.307f, 1e-6f);
}

TEST_F(SceneryTest, ACaveWithoutTwoVariantsPerWallIsReportedAndStillScrolls) {
    engine::LogCapture log;
    Entity& e = Place("OddCave", {0.0f, 0.0f, 0.0f});
    auto& c = e.AddComponent<game::CaveScript>();
    Entity& only = scene.CreateEntity("OnlyUpper", &e);
    // Switched off beforehand, so the test notices if the cave turns on a wall it cannot choose
    // for.
    only.SetActive(false);
    c.UpperStone.emplace_back(&only);
    c.AfterX_Return = -0.5f;
    c.SpawnPositionX = 8.0f;
    Step(20);
    // Exactly one report per wall, though the cave has also returned within these frames.
    EXPECT_EQ(log.Count("OddCave: CaveScript needs two entities in UpperStone; that wall keeps its look"), 1);
    EXPECT_EQ(log.Count("OddCave: CaveScript needs two entities in LowerStone; that wall keeps its look"), 1);
    EXPECT_FALSE(only.ActiveSelf());
    // It was sent to x 8 and has scrolled a little since; without a return x would be below 0.
    EXPECT_GT(e.Position().x, 7.0f) << "returned";
}

// --- wall pieces ---------------------------------------------------------------------------

TEST_F(SceneryTest, EachPieceIsShownExactlyWhenItsOwnRollIsOne) {
    Entity& wall = Place("Wall", {});
    auto& stones = wall.AddComponent<game::StoneSpritesScript>();
    std::vector<Entity*> pieces;
    for (int i = 0; i < 64; ++i) {
        pieces.push_back(&scene.CreateEntity("Piece", &wall));
        stones.Sprites.emplace_back(pieces.back());
    }
    // The same seed is used twice: first the test draws the 64 rolls itself, then the start work
    // draws them again. This holds only while nothing else in the scene draws from the generator
    // and each piece takes one roll in list order.
    engine::Random::Seed(99);
    std::vector<bool> expected;
    for (std::size_t i = 0; i < pieces.size(); ++i) expected.push_back(engine::Random::Range(0, 2) == 1);
    engine::Random::Seed(99);
    Step();  // the start work rolls them
    std::vector<bool> shown;
    for (Entity* p : pieces) shown.push_back(p->ActiveSelf());
    EXPECT_EQ(shown, expected);
    // LastRoll() keeps the roll of the last piece in the list.
    EXPECT_EQ(stones.LastRoll(), expected.back() ? 1 : 0);
    const auto count = std::count(shown.begin(), shown.end(), true);
    // About half of 64 should show; the wide bounds catch pieces that nearly all go the same way.
    EXPECT_GT(count, 16);
    EXPECT_LT(count, 48);

    // Acts at once, without a frame in between.
    stones.ChangeSprites();
    std::vector<bool> again;
    for (Entity* p : pieces) again.push_back(p->ActiveSelf());
    EXPECT_NE(again, shown);
}

TEST_F(SceneryTest, ChangeSpritesOnAStoneWithNoPiecesChangesNothing) {
    Entity& wall = Place("Wall", {});
    // A child that is not listed in Sprites and therefore must not be switched.
    Entity& child = scene.CreateEntity("NotAPiece", &wall);
    auto& stones = wall.AddComponent<game::StoneSpritesScript>();
    Step();
    engine::Random::Seed(5);
    // The first value after seed 5. If it comes out again after the reseed and the call,
    // ChangeSprites() took nothing from the generator, which keeps seeded sequences elsewhere
    // unchanged.
    const float next = engine::Random::Value();
    engine::Random::Seed(5);
    stones.ChangeSprites();
    EXPECT_EQ(engine::Random::Value(), next) << "no roll taken";
    EXPECT_TRUE(wall.ActiveSelf());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(stones.LastRoll(), 0);
}

TEST_F(SceneryTest, AVariantShownForTheFirstTimeRollsItsPiecesAgainAtItsNextFrame) {
    Entity& wall = Place("Wall", {});
    // Inactive before the component is added, so the step below cannot run its start work.
    wall.SetActive(false);
    auto& stones = wall.AddComponent<game::StoneSpritesScript>();
    std::vector<Entity*> pieces;
    for (int i = 0; i < 32; ++i) {
        pieces.push_back(&scene.CreateEntity("Piece", &wall));
        stones.Sprites.emplace_back(pieces.back());
    }
    Step();
    EXPECT_FALSE(stones.HasStarted());
    wall.SetActive(true);
    stones.ChangeSprites();  // what the cave does when it picks this variant
    std::vector<bool> first;
    for (Entity* p : pieces) first.push_back(p->ActiveSelf());
    // The first frame with the wall active runs the start work, which rolls all 32 pieces again;
    // the pattern chosen by the direct call lasts only until then.
    Step();
    EXPECT_TRUE(stones.HasStarted());
    std::vector<bool> second;
    for (Entity* p : pieces) second.push_back(p->ActiveSelf());
    EXPECT_NE(second, first);
}

// --- random materials ----------------------------------------------------------------------

TEST_F(SceneryTest, RandomMatScriptChoosesOnlyAmongTheFirstThreeMaterials) {
    engine::LogCapture log;  // the material files are not there; their reads are logged
    engine::Random::Seed(31);
    // Two more than the script chooses from, so a draw over the whole list would show up as d or
    // e.
    const std::vector<std::string> materials = {"materials/a.json", "materials/b.json", "materials/c.json",
                                                "materials/d.json", "materials/e.json"};
    std::vector<engine::SpriteRenderer*> renderers;
    for (int i = 0; i < 150; ++i) {
        Entity& e = Place("Rock", {});
        renderers.push_back(&e.AddComponent<engine::SpriteRenderer>());
        auto& mat = e.AddComponent<game::RandomMatScript>();
        for (const auto& m : materials) mat.Materials.push_back({m});
    }
    Step();
    std::set<std::string> chosen;
    // The choice is read from the path, so it does not matter that the material itself cannot be
    // loaded.
    for (auto* r : renderers) chosen.insert(r->Material.path);
    // Equality checks both sides: none of the last two is chosen, and each of the first three is
    // chosen at least once in 150 draws.
    EXPECT_EQ(chosen, (std::set<std::string>{materials[0], materials[1], materials[2]}));
}

TEST_F(SceneryTest, RandomMatScriptWithAShortListChoosesAmongWhatItHasAndReportsIt) {
    engine::LogCapture log;
    engine::Random::Seed(2);
    std::vector<engine::SpriteRenderer*> renderers;
    for (int i = 0; i < 40; ++i) {
        Entity& e = Place("Rock", {});
        renderers.push_back(&e.AddComponent<engine::SpriteRenderer>());
        e.AddComponent<game::RandomMatScript>().Materials = {{"materials/a.json"}, {"materials/b.json"}};
    }
    // Two more faults beside the short list: this entity has a display but no materials, and
    // NoRenderer has a material but no display.
    Entity& none = Place("Bare", {});
    auto& bareRenderer = none.AddComponent<engine::SpriteRenderer>();
    none.AddComponent<game::RandomMatScript>();
    Place("NoRenderer", {}).AddComponent<game::RandomMatScript>().Materials = {{"materials/a.json"}};
    Step();
    std::set<std::string> chosen;
    for (auto* r : renderers) chosen.insert(r->Material.path);
    EXPECT_EQ(chosen, (std::set<std::string>{"materials/a.json", "materials/b.json"}));
    // With nothing to choose from, the renderer's material must stay unset.
    EXPECT_TRUE(bareRenderer.Material.Empty());
    EXPECT_TRUE(log.Contains("Rock: RandomMatScript lists 2 Materials, 3 expected; choosing among those"));
    EXPECT_TRUE(log.Contains("Bare: RandomMatScript has no Materials; the sprite keeps its own look"));
    EXPECT_TRUE(log.Contains("NoRenderer: RandomMatScript has no SpriteRenderer on its entity"));
}

}  // namespace
