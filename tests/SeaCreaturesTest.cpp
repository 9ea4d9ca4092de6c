/*
 * Steps the spawner, shark and barracuda scripts through a scene in fixed frames of 1/60 s, then
 * checks positions, counts and sounds. The spawner tests give the script templates that create
 * bare named entities, so each spawned creature stays where it was put and can be counted later.
 * The shark tests run the real scripts instead, and the shark removes its own entity at the end.
 * Scripts do their start work in the first frame, so whatever they look up once must be set before
 * the first call to Frames.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "support/LevelFixture.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/ObjectManagerScript.h"
#include "world/creatures/Shark_Script.h"

namespace {

using engine::Entity;
using engine::Vec3;

// Templates that mark each copy with their own name, so a test can count the mix.
std::shared_ptr<const engine::Template> Marker(const std::string& name,
                                               engine::Quat rotation = engine::Quat(1, 0, 0, 0)) {
    // The lambda captures the name by value because the template outlives this call. The rotation
    // goes to the template, not to the entity created here.
    return std::make_shared<engine::FunctionTemplate>(
        name, [name](engine::Scene& scene, Entity* parent) -> Entity& { return scene.CreateEntity(name, parent); },
        rotation);
}

struct SpawnerTest : testing_support::GameFixture {
    Entity& spawnerEntity = scene.CreateEntity("Spawner");
    // Null until Build runs, so a test must call Build before using it.
    game::ObjectManagerScript* spawner = nullptr;

    void Build(float secToSpawn, bool useRanges = false) {
        auto& s = spawnerEntity.AddComponent<game::ObjectManagerScript>();
        s.SharkPrefab = Marker("Shark");
        s.SharkPrefabBB = Marker("SharkBB");
        s.BarracudaPrefab = Marker("Barracuda", engine::EulerDegrees(0, -90, 0));
        s.secToSpawn = secToSpawn;
        s.useRanges = useRanges;
        spawner = &s;
    }
    std::map<std::string, int> Census() const {
        std::map<std::string, int> count;
        for (const auto& e : scene.Entities())
            if (e->Name() != "Spawner" && e->Name() != "Up" && e->Name() != "Down") ++count[e->Name()];
        return count;
    }
    // The scene owns the entities; these pointers stay valid only while the entities exist.
    std::vector<Entity*> Creatures() const {
        std::vector<Entity*> found;
        for (const auto& e : scene.Entities())
            if (e->Name() == "Shark" || e->Name() == "SharkBB" || e->Name() == "Barracuda") found.push_back(e.get());
        return found;
    }
};

TEST_F(SpawnerTest, WithNoWaitItSpawnsOneCreaturePerFrameInTheRightMix) {
    engine::Random::Seed(11);
    Build(0.0f);
    spawnerEntity.SetPosition({40.0f, 3.0f, 0.0f});
    Frames(1);  // starts; the first wait of 0 lasts until the next frame
    Frames(10000);
    auto census = Census();
    const int total = census["Shark"] + census["SharkBB"] + census["Barracuda"];
    EXPECT_EQ(total, 10000);
    // Within about four standard deviations of 10 % / 20 % / 70 %.
    EXPECT_NEAR(census["Shark"] / 10000.0, 0.10, 0.012);
    // One standard deviation for a 20 % share is sqrt(0.2 * 0.8 / 10000) = 0.004, so 0.016 allows
    // four.
    EXPECT_NEAR(census["SharkBB"] / 10000.0, 0.20, 0.016);
    EXPECT_NEAR(census["Barracuda"] / 10000.0, 0.70, 0.018);
    // The limits start crossed, so the first creature replaces both.
    float low = 100, high = -100;
    for (Entity* e : Creatures()) {
        ASSERT_FLOAT_EQ(e->Position().x, 40.0f);
        ASSERT_FLOAT_EQ(e->Position().z, -5.0f);
        low = std::min(low, e->Position().y);
        high = std::max(high, e->Position().y);
    }
    // The height range is absolute: if it were added to the spawner's y of 3, creatures could
    // reach 12.8.
    EXPECT_GE(low, -9.8f);
    EXPECT_LE(high, 9.8f);
    // With even draws over 19.6 units, each outer strip of 0.2 gets about 1 %, or some 100
    // creatures, so both ends should be reached.
    EXPECT_LT(low, -9.6f);
    EXPECT_GT(high, 9.6f);
}

TEST_F(SpawnerTest, CopiesKeepTheRotationTheirTemplateStores) {
    Build(0.0f);
    Frames(300);
    for (Entity* e : Creatures()) {
        const float turned = engine::AngleBetween(e->Rotation(), engine::Quat(1, 0, 0, 0));
        EXPECT_NEAR(turned, e->Name() == "Barracuda" ? 90.0f : 0.0f, 1e-3f) << e->Name();
    }
}

TEST_F(SpawnerTest, RangeModeDrawsBetweenTheMarkersEvenWhenTheyAreUpsideDown) {
    Entity& up = scene.CreateEntity("Up");
    Entity& down = scene.CreateEntity("Down");
    up.SetPosition({0.0f, -2.0f, 0.0f});
    down.SetPosition({0.0f, 4.0f, 0.0f});
    Build(0.0f, true);
    // Setting the markers after Build is early enough, because the script first runs in the next
    // Frames call.
    spawner->UpRange = &up;
    spawner->DownRange = &down;
    Frames(500);
    for (Entity* e : Creatures()) {
        ASSERT_GE(e->Position().y, -2.0f);
        ASSERT_LE(e->Position().y, 4.0f);
    }
    spawner->useRanges = false;  // read once at the start: no effect now
    Frames(200);
    // Had the flag been read again, heights up to 9.8 would be possible and about 30 % of the new
    // creatures would lie above 4.
    for (Entity* e : Creatures()) ASSERT_LE(e->Position().y, 4.0f);
}

TEST_F(SpawnerTest, EachWaitIsDrawnUpToSecToSpawnAndAChangeTakesEffectAtTheNextWait) {
    engine::Random::Seed(5);
    Build(2.0f);
    Frames(1);
    // Over 60 s of waits drawn from 0 to 2 s, about 60 creatures come (mean wait 1 s).
    Frames(60 * 60);
    const std::size_t calm = Creatures().size();
    EXPECT_GT(calm, 45u);
    EXPECT_LT(calm, 80u);
    spawner->secToSpawn = 0.0f;
    Frames(240);  // the running wait ends within 2 s, then one per frame
    // Of the 240 frames the running wait takes at most about 120, which leaves some 120 spawns;
    // 100 leaves a margin.
    EXPECT_GT(Creatures().size(), calm + 100);
    engine::Time::SetScale(0.0f);
    const std::size_t frozen = Creatures().size();
    Frames(30);
    EXPECT_EQ(Creatures().size(), frozen + 30) << "a wait of 0 still lasts exactly one frame";
}

TEST_F(SpawnerTest, DeactivationStopsSpawningForGood) {
    Build(0.0f);
    Frames(5);
    spawnerEntity.SetActive(false);
    const std::size_t before = Creatures().size();
    Frames(5);
    spawnerEntity.SetActive(true);
    Frames(5);
    // Equal counts cover both the inactive frames and those after reactivation, which does not
    // resume the spawning.
    EXPECT_EQ(Creatures().size(), before);
}

struct SharkTest : testing_support::GameFixture {
    Entity& player = scene.CreateEntity("Player");
    Entity& sharkEntity = scene.CreateEntity("Shark");
    game::Shark_Script& shark = sharkEntity.AddComponent<game::Shark_Script>();
    // Turns false once the shark's entity is gone; after that, sharkEntity and shark must not be
    // used.
    engine::Ref<Entity> sharkRef{&sharkEntity};

    SharkTest() {
        player.SetTag("Player");
        player.SetPosition({0.0f, 0.0f, 0.0f});
        sharkEntity.SetPosition({10.0f, 3.0f, -5.0f});
        sharkEntity.AddComponent<engine::SoundPlayer>().Clip = {"sounds/shark.json"};
        shark.MovementSpeed = 6.0f;
    }
    int GrowlsHeard() {
        int n = 0;
        for (const auto& e : audio.Silent()->Events()) n += e.clip == "shark";
        return n;
    }
};

TEST_F(SharkTest, ItAimsAtThePlayerThenChargesStraightAndIsGoneAfterEightSeconds) {
    engine::Random::Seed(3);
    Frames(1);
    // Moving the player after the first frame shows that the shark follows the current position,
    // not the one at its start.
    player.SetPosition({0.0f, -2.0f, 0.0f});
    Frames(1);
    const Vec3 toPlayer = glm::normalize(player.Position() - sharkEntity.Position());
    EXPECT_NEAR(glm::dot(sharkEntity.Forward(), toPlayer), 1.0f, 1e-4f);
    EXPECT_EQ(sharkEntity.Position(), Vec3(10.0f, 3.0f, -5.0f)) << "it does not move while aiming";

    // Counts the two frames already run. The cap of 5 s lies above the longest aim, so a shark
    // that never charges fails the upper bound below instead of looping forever.
    int frame = 2;
    while (!shark.IsCharging() && frame < 60 * 5) {
        Frames(1);
        ++frame;
    }
    const float aimed = frame / 60.0f;
    // The tolerance of 0.02 s is just over one frame (about 0.0167 s).
    EXPECT_GE(aimed, 2.0f - 0.02f);
    EXPECT_LE(aimed, 4.5f + 0.02f);
    EXPECT_EQ(GrowlsHeard(), 1);

    const Vec3 heading = sharkEntity.Forward();
    const Vec3 start = sharkEntity.Position();
    player.SetPosition({0.0f, 8.0f, 0.0f});  // too late: it no longer turns
    Frames(30);
    frame += 30;
    EXPECT_NEAR(glm::dot(sharkEntity.Forward(), heading), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(sharkEntity.Position() - start), 6.0f * 0.5f, 1e-3f);

    while (sharkRef && frame < 60 * 9) {
        Frames(1);
        ++frame;
    }
    EXPECT_FALSE(sharkRef);
    EXPECT_NEAR(frame / 60.0f, 8.0f, 0.02f) << "removed 8 s after it appeared";
    EXPECT_EQ(GrowlsHeard(), 1);
}

TEST_F(SharkTest, AnInactivePlayerIsStillAimedAtAndWithoutOneTheSharkKeepsItsHeading) {
    Frames(1);
    // The shark found the player in its first frame and keeps that target although the player is
    // now inactive.
    player.SetActive(false);
    player.SetPosition({0.0f, -6.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(glm::dot(sharkEntity.Forward(), glm::normalize(player.Position() - sharkEntity.Position())), 1.0f,
                1e-4f);

    Entity& loner = scene.CreateEntity("Loner");
    auto& lonely = loner.AddComponent<game::Shark_Script>();
    lonely.MovementSpeed = 1.0f;
    loner.SetRotation(engine::EulerDegrees(0, -90, 0));
    // Five seconds outlast the longest aim of 4.5 s but end before the removal at 8 s, so the
    // script can still be read.
    Frames(60 * 5);  // no active player at its start: it charges the way it was spawned
    EXPECT_TRUE(lonely.IsCharging());
    EXPECT_LT(loner.Position().x, 0.0f);
    // Aiming at the inactive player at y -6 would have pulled it downwards.
    EXPECT_NEAR(loner.Position().y, 0.0f, 1e-5f);
}

TEST_F(SharkTest, ABarracudaSwimsAlongItsForwardAxisInScaledTime) {
    Entity& fish = scene.CreateEntity("Barracuda");
    fish.SetRotation(engine::EulerDegrees(0, -90, 0));  // forward is world -x
    fish.AddComponent<game::Barracuda_Script>().MovementSpeed = 4.0f;
    Frames(60);
    // 60 frames are one second, so speed 4 gives 4 units.
    EXPECT_NEAR(fish.Position().x, -4.0f, 1e-3f);
    engine::Time::SetScale(0.0f);
    Frames(60);
    EXPECT_NEAR(fish.Position().x, -4.0f, 1e-3f);
}

}  // namespace
