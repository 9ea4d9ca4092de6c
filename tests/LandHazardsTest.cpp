/*
 * Runs enemies across flat ground in a headless physics scene and checks when they start running,
 * what they destroy and what destroys them. The fixture's helpers build a carnie, and each test
 * places blocks to the left of it, since carnies run towards negative x. Tests then advance time
 * in steps of 0.02 s and read back positions, surviving entities, spawned blasts and played
 * sounds. Distances and step counts belong together: at a speed of 4, one step covers 0.08 units,
 * so moving a block or changing a speed means working out the step count again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "runner/EnemyScriptCarnie.h"
#include "runner/KillMeOnCave.h"
#include "support/LandFixture.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;

// Order matters: the sound test picks entries 1 and 3 and expects explosion_2 and explosion_4.
const std::vector<engine::SoundClipRef> kFourBlasts{
    {"sounds/explosion_1.json"}, {"sounds/explosion_2.json"}, {"sounds/explosion_3.json"}, {"sounds/explosion_4.json"}};

// Carnies on flat ground whose top is at 0.
struct CarnieTest : testing_support::LandFixture {
    Entity& ground = Block("Ground", -100.0f, 100.0f, 0.0f);
    // A blast as the level's template makes one: an effect that plays by itself.
    engine::FunctionTemplate blast{"Blast", [](engine::Scene& s, Entity* parent) -> Entity& {
                                       Entity& e = s.CreateEntity("Blast", parent);
                                       auto& effect = e.AddComponent<engine::ParticleEffect>();
                                       effect.Effect = {"effects/hit.json"};
                                       return e;
                                   }};
    // Points at the member above without owning it: the empty first argument means no count is
    // kept and nothing is ever deleted, yet the pointer is not null. It is valid only as long as
    // the fixture.
    std::shared_ptr<const engine::Template> blastTemplate{std::shared_ptr<const engine::Template>(), &blast};

    // Speed, wait, explosion and sounds are all set before EndBuild, so the carnie is complete
    // when the build closes.
    game::EnemyScriptCarnie& Carnie(const std::string& name, float x, float wait, bool explodes,
                                    std::vector<engine::SoundClipRef> sounds = kFourBlasts) {
        engine.BeginBuild();
        Entity& e = scene.CreateEntity(name);
        e.SetTag("Enemy");
        // Half the collider's height of 1.2, so the feet start exactly on the ground's top at 0.
        e.SetPosition({x, 0.6f, 2.0f});
        auto& body = e.AddComponent<engine::RigidBody>();
        body.FixedRotation = true;
        body.GravityScale = 3.0f;
        e.AddComponent<engine::BoxCollider>().Size = {0.9f, 1.2f};
        e.AddComponent<engine::SoundPlayer>();
        auto& carnie = e.AddComponent<game::EnemyScriptCarnie>();
        carnie.VelocityX = -4.0f;
        carnie.WaitForRun = wait;
        // Left unset otherwise, which is what the table's cases without an explosion rely on.
        if (explodes) carnie.Explosion = blastTemplate;
        carnie.ExplosionSounds = std::move(sounds);
        engine.EndBuild();
        return carnie;
    }
    // Finds blasts by the name their template gives them and skips those already being removed, so
    // a test can clear up and count afresh.
    std::vector<Entity*> Blasts() {
        std::vector<Entity*> found;
        for (const auto& e : engine.Scenes().ActiveScene()->Entities())
            if (e->Name() == "Blast" && !e->IsBeingRemoved()) found.push_back(e.get());
        return found;
    }
};

TEST_F(CarnieTest, ItWaitsInScaledGameTimeThenRunsForGood) {
    auto& eager = Carnie("Eager", 0.0f, 0.0f, false);
    auto& patient = Carnie("Patient", 20.0f, 2.0f, false);
    auto& eagerBody = *eager.GetEntity().GetComponent<engine::RigidBody>();
    auto& patientBody = *patient.GetEntity().GetComponent<engine::RigidBody>();
    Step(2);
    EXPECT_TRUE(eager.IsRunning());
    EXPECT_NEAR(eagerBody.Velocity().x, -4.0f, 1e-4f);
    // Pushed while it waits, it keeps what physics gives it.
    patientBody.SetVelocity({1.0f, 0.0f});
    engine::Time::SetScale(0.0f);
    Frames(200, kStep);  // four real seconds with the game held still
    EXPECT_FALSE(patient.IsRunning()) << "a time scale of 0 holds the wait";
    engine::Time::SetScale(1.0f);
    Step(90);  // 1.8 s of game time
    EXPECT_FALSE(patient.IsRunning());
    EXPECT_GT(patientBody.Velocity().x, -1.0f) << "not driven yet";
    // Game time is now 0.04 + 1.8 = 1.84 s, short of the 2 s wait; these 15 steps bring it to 2.14
    // s.
    Step(15);
    EXPECT_TRUE(patient.IsRunning());
    EXPECT_NEAR(patientBody.Velocity().x, -4.0f, 1e-4f);
}

// Switching the entity off drops the wait for good: being active again neither resumes nor
// restarts it.
TEST_F(CarnieTest, DeactivatedWhileWaitingItWaitsForEver) {
    auto& carnie = Carnie("Sleepy", 0.0f, 1.0f, false);
    Step(2);
    carnie.GetEntity().SetActive(false);
    Step(10);
    carnie.GetEntity().SetActive(true);
    // Two seconds, twice the whole wait, so even a wait begun again from zero would have ended.
    Step(100);
    EXPECT_FALSE(carnie.IsRunning());
}

// What a running carnie does to what it runs into, by the other's tag and whether it carries
// an explosion.
struct BlastCase {
    const char* name;
    const char* tag;
    bool explodes;
    // The expected outcome, where the fields above are the setup.
    bool blown;
};
// GoogleTest finds this through the argument's namespace and uses it to describe a case, so it has
// to stay beside BlastCase.
void PrintTo(const BlastCase& c, std::ostream* out) {
    *out << c.name << ": tagged " << c.tag << (c.explodes ? ", explodes" : ", no explosion")
         << (c.blown ? ", blown up" : ", left standing");
}

class CarnieBlastTable : public CarnieTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(CarnieBlastTable, OnlyBoxesAndPlatformsAreBlownUpByACarnieThatCarriesAnExplosion) {
    const BlastCase& c = GetParam();
    // The Ref turns false once its entity is removed, so it can be tested after the steps where a
    // plain pointer would dangle.
    engine::Ref<Entity> thing = &Block("Thing", -3.0f, -2.0f, 1.0f, 1.0f, c.tag);
    auto& carnie = Carnie("Carnie", 0.0f, 0.0f, c.explodes);
    Step(60);
    EXPECT_EQ(!thing, c.blown);
    EXPECT_EQ(log.Count("ENTER"), c.blown ? 1 : 0);
    const std::vector<Entity*> blasts = Blasts();
    // Fatal on a mismatch, because the lines below index the first blast.
    ASSERT_EQ(blasts.size(), c.blown ? 1u : 0u);
    EXPECT_TRUE(carnie.IsRunning()) << "the carnie survives";
    if (!c.blown) return;
    // Where the carnie's side first met the box's, in front of everything.
    EXPECT_NEAR(blasts[0]->Position().x, -2.0f, 0.05f);
    // Contact may be anywhere along the box's side, so height is only bounded: from the ground at
    // 0 to the box's top at 1, with 0.05 to spare.
    EXPECT_GT(blasts[0]->Position().y, -0.05f);
    EXPECT_LT(blasts[0]->Position().y, 1.05f);
    EXPECT_EQ(blasts[0]->Position().z, game::EnemyScriptCarnie::kBlastDepth);
    // The box spanned -3 to -2; 60 steps at speed 4 allow about 4.8 units, enough to pass -4 only
    // if nothing held the carnie up.
    EXPECT_LT(carnie.GetEntity().Position().x, -4.0f) << "ran on through where the box was";
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Tags, CarnieBlastTable,
                         ::testing::Values(BlastCase{"Box", "AboveBox", true, true},
                                           BlastCase{"Platform", "Platform", true, true},
                                           BlastCase{"BoxWithoutExplosion", "AboveBox", false, false},
                                           BlastCase{"PlatformWithoutExplosion", "Platform", false, false},
                                           BlastCase{"Runner", "Player", true, false},
                                           BlastCase{"Wall", "Cave", true, false},
                                           BlastCase{"Untagged", "Untagged", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarnieTest, ACarnieLandingOnAPlatformBlowsItUpAtTheFirstTouch) {
    engine::Ref<Entity> platform = &Block("Platform", -2.0f, 2.0f, 3.0f, 0.4f, "Platform");
    auto& carnie = Carnie("Carnie", 0.0f, 0.0f, true);
    // Lifted above the platform's top at 3: its feet start at 5 - 0.6 = 4.4, and it must land
    // before running past the edge at -2.
    carnie.GetEntity().SetPosition({0.0f, 5.0f, 2.0f});
    Step(40);
    EXPECT_FALSE(platform);
    ASSERT_EQ(Blasts().size(), 1u);
    EXPECT_NEAR(Blasts()[0]->Position().y, 3.0f, 0.05f) << "on the platform's top";
    EXPECT_NEAR(carnie.GetEntity().Position().y, 0.6f, 0.05f) << "fell to the ground and ran on";
}

// Each blast sounds one of the carnie's explosions: with four, all four come up in turn; with
// fewer, only those; with none, the blast is silent.
TEST_F(CarnieTest, EveryBlastSoundsOneOfTheExplosionsTheCarnieHas) {
    struct Case {
        const char* name;
        std::vector<engine::SoundClipRef> sounds;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"four", kFourBlasts, {"explosion_1", "explosion_2", "explosion_3", "explosion_4"}},
        {"two", {kFourBlasts[1], kFourBlasts[3]}, {"explosion_2", "explosion_4"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.Silent()->ClearEvents();
        auto& carnie = Carnie("Carnie", 0.0f, 0.0f, true, c.sounds);
        // Boxes 0.1 wide stand 1.2 apart, leaving gaps of 1.1, wider than the carnie's 0.9, so it
        // meets them one at a time. The last ends at -48.8.
        for (int i = 0; i < 40; ++i)
            Block("Box" + std::to_string(i), -2.0f - 1.2f * i, -1.9f - 1.2f * i, 0.8f, 0.8f, "AboveBox");
        carnie.VelocityX = -20.0f;
        // Four seconds at speed 20 is about 80 units: past the last box, but short of the ground's
        // end at -100.
        Step(200);
        std::set<std::string> heard;
        int plays = 0;
        // The set drops repeats while the counter keeps them, so variety and number are checked
        // separately.
        for (const std::string& clip : SoundsPlayed()) heard.insert(clip), ++plays;
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(plays, c.sounds.empty() ? 0 : 40) << "one sound per blast";
        EXPECT_EQ(Blasts().size(), 40u) << "every box blew up, sound or not";
        carnie.GetEntity().Remove();
        // The scene is shared by all three cases, so leftover blasts would spoil the next count of
        // 40.
        for (Entity* b : Blasts()) b->Remove();
        Step();
    }
}

// Both carnies carry the component and meet a wall of the same size, so only the Cave tag can
// explain the different ends.
TEST_F(CarnieTest, KillMeOnCaveRemovesItsEntityAtACaveWallAndNothingElse) {
    auto& atCave = Carnie("AtCave", 0.0f, 0.0f, false);
    auto& atWall = Carnie("AtWall", 30.0f, 0.0f, false);
    atCave.GetEntity().AddComponent<game::KillMeOnCave>();
    atWall.GetEntity().AddComponent<game::KillMeOnCave>();
    engine::Ref<Entity> first = &atCave.GetEntity();
    engine::Ref<Entity> second = &atWall.GetEntity();
    Block("Rock", -4.0f, -3.0f, 4.0f, 4.0f, "Cave");
    Block("Wall", 26.0f, 27.0f, 4.0f, 4.0f);
    Step(60);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    // The wall's right face at 27 plus half the carnie's width, 0.45.
    EXPECT_NEAR(second->Position().x, 27.45f, 0.05f) << "held up by the wall, still there";
}

}  // namespace
