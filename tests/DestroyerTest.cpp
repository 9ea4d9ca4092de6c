/*
 * Checks how a zone reacts to what reaches it. A solid contact with a wall tagged Cave draws in
 * the height limits of the nearest cave script above it and raises the global time scale, while a
 * trigger contact with a non-static Enemy removes that enemy along with its parent's whole
 * subtree. The table tests hand made-up contacts straight to the script's handlers, so they need
 * no physics world. The last test registers a real world and lets moving shapes produce the same
 * contacts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "runner/DestroyerScript.h"
#include "support/LevelFixture.h"
#include "world/scenery/CaveScript.h"

namespace {

using engine::Entity;
using engine::Ref;

struct DestroyerTest : testing_support::GameFixture {
    Entity& zone = scene.CreateEntity("Destroyer");
    game::DestroyerScript& destroyer = zone.AddComponent<game::DestroyerScript>();

    void Step(int frames = 1) { Frames(frames, 0.02f); }

    // Fills in the other entity and leaves the rest of the contact at its defaults, so a handler
    // called with it has just that entity to work from.
    engine::SolidContact SolidWith(Entity& other) const {
        engine::SolidContact c;
        c.otherEntity = &other;
        return c;
    }
    static engine::TriggerContact TriggerWith(Entity& other) { return {nullptr, &other, nullptr}; }
};

// --- cave walls ----------------------------------------------------------------------------

struct WallCase {
    const char* name;
    const char* tag;
    int depthBelowCave;  // 0: the wall is the cave's own entity; -1: no cave above it at all
    bool harder;
};
// GoogleTest calls this to show the parameter by name in its output instead of dumping the
// struct's bytes.
void PrintTo(const WallCase& c, std::ostream* out) { *out << c.name; }

class DestroyerWallTest : public DestroyerTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(DestroyerWallTest, ACaveWallMakesItsCaveHarderWhereverTheCaveScriptSitsAboveIt) {
    const WallCase c = GetParam();
    Entity& caveEntity = scene.CreateEntity("Cave");
    auto& cave = caveEntity.AddComponent<game::CaveScript>();
    cave.newYmin = -4.0f;
    cave.newYmax = 4.0f;
    Entity* wall = c.depthBelowCave < 0 ? &scene.CreateEntity("Loose") : &caveEntity;
    // Builds a chain downwards and leaves wall at its deepest link: a depth of 2 gives Cave >
    // Wall0 > Wall1. For 0 and -1 the loop does not run, so the entity chosen above is the one
    // hit.
    for (int i = 0; i < c.depthBelowCave; ++i) wall = &scene.CreateEntity("Wall" + std::to_string(i), wall);
    wall->SetTag(c.tag);
    // The time scale is global state, so it is put at a known value before the hit is measured.
    engine::Time::SetScale(1.0f);
    destroyer.OnSolidBegin(SolidWith(*wall));
    // A hit moves each limit 0.25 inwards, here from -4 to -3.75 and from 4 to 3.75. Quarters are
    // exact in a float, so plain equality works; the time scale's 0.007 is not and needs a
    // tolerance.
    EXPECT_EQ(cave.newYmin, c.harder ? -3.75f : -4.0f);
    EXPECT_EQ(cave.newYmax, c.harder ? 3.75f : 4.0f);
    EXPECT_NEAR(engine::Time::Scale(), c.harder ? 1.007f : 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyerWallTest,
                         ::testing::Values(WallCase{"onTheCave", "Cave", 0, true}, WallCase{"child", "Cave", 1, true},
                                           WallCase{"grandchild", "Cave", 2, true},
                                           WallCase{"untagged", "Untagged", 1, false},
                                           WallCase{"enemyTag", "Enemy", 1, false},
                                           WallCase{"noCaveAbove", "Cave", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyerTest, EveryWallHitAddsUpAndTheNearestCaveAboveTakesIt) {
    Entity& outerEntity = scene.CreateEntity("Outer");
    auto& outer = outerEntity.AddComponent<game::CaveScript>();
    Entity& innerEntity = scene.CreateEntity("Inner", &outerEntity);
    auto& inner = innerEntity.AddComponent<game::CaveScript>();
    Entity& upper = scene.CreateEntity("Upper", &innerEntity);
    Entity& lower = scene.CreateEntity("Lower", &innerEntity);
    upper.SetTag("Cave");
    lower.SetTag("Cave");
    engine::Time::SetScale(1.0f);
    destroyer.OnSolidBegin(SolidWith(upper));
    destroyer.OnSolidBegin(SolidWith(lower));
    destroyer.OnSolidBegin(SolidWith(upper));
    // Three hits of 0.25 from a start of 0. Hitting the same wall again counts again, and nothing
    // stops the lower limit from passing the upper one.
    EXPECT_EQ(inner.newYmin, 0.75f);
    EXPECT_EQ(inner.newYmax, -0.75f);
    EXPECT_EQ(outer.newYmin, 0.0f);
    // The steps add up, 1 + 3 x 0.007; compounding them would give about 1.02115 and fail this
    // tolerance.
    EXPECT_NEAR(engine::Time::Scale(), 1.021f, 1e-6f);
}

// --- enemies -------------------------------------------------------------------------------

struct EnemyCase {
    const char* name;
    const char* tag;
    bool underParent;
    bool isStatic;
    bool removed;  // the enemy's group (its parent and everything under it, or the enemy alone)
};
void PrintTo(const EnemyCase& c, std::ostream* out) { *out << c.name; }

class DestroyerEnemyTest : public DestroyerTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(DestroyerEnemyTest, AnEnemyIsRemovedWithItsWholeGroupUnlessItIsStatic) {
    const EnemyCase c = GetParam();
    Entity& group = scene.CreateEntity("SharkGroup");
    Entity& bystander = scene.CreateEntity("Bystander");
    Entity& enemy = scene.CreateEntity("Body", c.underParent ? &group : nullptr);
    // The sibling hangs under the group even when the enemy stands alone, so those cases also show
    // that an unrelated group survives.
    Entity& sibling = scene.CreateEntity("Fin", &group);
    Entity& nephew = scene.CreateEntity("FinTip", &sibling);
    enemy.SetTag(c.tag);
    enemy.SetStatic(c.isStatic);
    // A Ref turns empty once its entity is gone, which lets the checks below ask about removed
    // entities without touching them.
    Ref<Entity> groupRef{&group}, enemyRef{&enemy}, siblingRef{&sibling}, nephewRef{&nephew}, bystanderRef{&bystander};
    Step();
    destroyer.OnTriggerBegin(TriggerWith(enemy));
    // Removal is carried out at the end of a frame, so the refs are read after one more step.
    Step();
    EXPECT_EQ(!enemyRef, c.removed) << "the enemy";
    const bool groupGone = c.removed && c.underParent;
    EXPECT_EQ(!groupRef, groupGone) << "its parent";
    EXPECT_EQ(!siblingRef, groupGone) << "its siblings";
    EXPECT_EQ(!nephewRef, groupGone) << "its siblings' children";
    EXPECT_TRUE(bystanderRef);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyerEnemyTest,
                         ::testing::Values(EnemyCase{"inAGroup", "Enemy", true, false, true},
                                           EnemyCase{"alone", "Enemy", false, false, true},
                                           EnemyCase{"staticInAGroup", "Enemy", true, true, false},
                                           EnemyCase{"staticAlone", "Enemy", false, true, false},
                                           EnemyCase{"caveWall", "Cave", true, false, false},
                                           EnemyCase{"untagged", "Untagged", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyerTest, AnEnemyGroupUnderAStaticParentGoesAllTheSame) {
    Entity& parent = scene.CreateEntity("Reef");
    parent.SetStatic(true);
    Entity& enemy = scene.CreateEntity("Eel", &parent);
    enemy.SetTag("Enemy");
    Ref<Entity> parentRef{&parent};
    destroyer.OnTriggerBegin(TriggerWith(enemy));
    Step();
    EXPECT_FALSE(parentRef) << "only the enemy's own static mark protects it";
}

// With real shapes: a swimming group reaches the zone's trigger, and a falling wall passes
// through the zone's solid band, heard once on the way.
TEST_F(DestroyerTest, RealContactsReachTheZone) {
    engine::LogCapture log;  // the bare cave reports its missing wall variants
    engine::PhysicsWorld world{engine::Vec2(0.0f, -10.0f)};
    engine.AddSubsystem(world);
    engine.Provide<engine::PhysicsWorld>(&world);
    engine.BeginBuild();
    zone.SetPosition({-20.0f, 0.0f, 0.0f});
    // The trigger covers x from -21 to -19 and y from -5 to 5; the solid band lies below it, from
    // y = -8.5 to -7.5.
    auto& zoneTrigger = zone.AddComponent<engine::BoxCollider>();
    zoneTrigger.Size = {2.0f, 10.0f};
    zoneTrigger.IsTrigger = true;
    auto& band = zone.AddComponent<engine::BoxCollider>();
    band.Size = {40.0f, 1.0f};
    band.Offset = {0.0f, -8.0f};
    band.PassThrough = true;

    Entity& group = scene.CreateEntity("Barracuda");
    group.SetPosition({-10.0f, 0.0f, 0.0f});
    Entity& body = scene.CreateEntity("Body", &group);
    body.SetTag("Enemy");
    body.AddComponent<engine::CircleCollider>().Radius = 0.5f;

    Entity& caveEntity = scene.CreateEntity("Cave");
    // The wall, one unit high, starts with its top at -5.5, clear of the trigger, and its bottom
    // at -6.5, one unit above the band.
    caveEntity.SetPosition({-20.0f, -6.0f, 0.0f});
    auto& cave = caveEntity.AddComponent<game::CaveScript>();
    cave.MovementSpeed = 0.0f;
    cave.AfterX_Return = -1000.0f;
    cave.newYmin = cave.newYmax = -6.0f;  // its start leaves it where it is
    Entity& wall = scene.CreateEntity("Wall", &caveEntity);
    wall.SetTag("Cave");
    // The body sits on the wall and not on the cave, so the wall falls alone and the script has to
    // be found by going up from it.
    wall.AddComponent<engine::RigidBody>().GravityScale = 1.0f;
    wall.AddComponent<engine::BoxCollider>().Size = {1.0f, 1.0f};
    engine.EndBuild();

    Ref<Entity> groupRef{&group};
    // The ref is tested before each move because group dangles once the entity is removed. The
    // circle touches the trigger's edge when its centre reaches -18.5, about 34 moves of 0.25 from
    // -10, well inside the limit of 60.
    for (int i = 0; i < 60 && groupRef; ++i) {
        group.TranslateWorld({-0.25f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_FALSE(groupRef) << "the barracuda's group was removed on entering the zone";
    Step(60);  // the wall reaches the band after about 0.45 s and falls on through it
    EXPECT_LT(wall.Position().y, -9.0f) << "not stopped";
    // One hit's worth: -6 + 0.25, and -6 - 0.25 for the upper limit. A second report during the
    // fall would make this -5.5.
    EXPECT_EQ(cave.newYmin, -5.75f);
    EXPECT_EQ(cave.newYmax, -6.25f);
    // The world is local to this test while the engine belongs to the fixture, so the scenes are
    // closed and the world is withdrawn before it is destroyed, leaving the engine no pointer to
    // it.
    engine.Scenes().CloseAll();
    engine.RemoveSubsystem(world);
    engine.Provide<engine::PhysicsWorld>(nullptr);
}

}  // namespace
