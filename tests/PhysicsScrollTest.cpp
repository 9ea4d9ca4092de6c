#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "support/PhysicsFixture.h"

// Scenery that scripts scroll by hand, every piece the same way each step (the Endless caves),
// is carried by the physics world in one move. These tests hold what that must not change: the
// scenery is met in the step it arrives, and what it does not carry goes exactly where it would.

namespace {

using engine::BodyType;
using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using testing_support::ContactJournal;
using testing_support::PhysicsFixture;

// A cave wall: an open chain of `segments` edges standing up at x = 0 of its entity.
void AddWallOfEdges(Entity& entity, int segments) {
    std::vector<Vec2> points;
    for (int i = 0; i <= segments; ++i)
        points.push_back({0.02f * static_cast<float>(i % 2), -3.0f + 6.0f * static_cast<float>(i) / segments});
    entity.AddComponent<engine::EdgeCollider>().Points = points;
}

// Moves its entity by hand each physics step.
class Scroller : public engine::Component {
public:
    explicit Scroller(Vec3 step) : step_(step) {}
    void OnPhysicsStep() override { GetEntity().TranslateWorld(step_); }

private:
    Vec3 step_;
};

class ScrolledSceneryTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

// The wall, a few rocks and a sign all scroll left together toward a ball at rest and past a
// zone fixed in the view: both hear the wall in the very step it reaches them.
TEST_P(ScrolledSceneryTest, SceneryScrolledTogetherIsMetInTheStepItArrives) {
    world.SetGravity({0.0f, 0.0f});
    const float stepLength = GetParam();
    auto& ball = Place("Ball", {0.0f, 0.0f});
    AddBody(ball);
    AddCircle(ball, 0.5f);
    Listen(ball);
    auto& zone = Place("Zone", {3.0f, 5.0f});
    AddBox(zone, {1.0f, 1.0f}, true);
    Listen(zone);

    auto& scenery = Place("Scenery", {6.0f + 0.3f * stepLength, 0.0f});
    auto& wall = Place("Wall", {6.0f + 0.3f * stepLength, 0.0f}, &scenery);
    engine.BeginBuild();
    AddWallOfEdges(wall, 40);
    engine.EndBuild();
    for (int i = 0; i < 4; ++i) AddBox(Place("Rock" + std::to_string(i), {12.0f + 2.0f * i, -8.0f}, &scenery), {1, 1});
    auto& sign = Place("Sign", {6.0f + 0.3f * stepLength, 5.0f}, &scenery);
    AddBox(sign, {0.2f, 0.2f});

    int ballMetAt = -1;
    int ballReachedAt = -1;
    int zoneMetAt = -1;
    int zoneReachedAt = -1;
    for (int step = 0; step < 600 && (ballMetAt < 0 || zoneMetAt < 0); ++step) {
        scenery.TranslateWorld({-stepLength, 0.0f, 0.0f});
        // An edge touches a circle once the gap is within the edge's skin, 0.01 in Box2D.
        if (ballReachedAt < 0 && wall.Position().x - ball.Position().x - 0.5f < 0.01f) ballReachedAt = step;
        // Two boxes overlap once their gap is within both skins.
        if (zoneReachedAt < 0 && sign.Position().x - 0.1f - zone.Position().x - 0.5f < 0.02f) zoneReachedAt = step;
        Step();
        if (ballMetAt < 0 && !Heard("Ball: solid begin Wall").empty()) ballMetAt = step;
        if (zoneMetAt < 0 && !Heard("Zone: trigger begin Sign").empty()) zoneMetAt = step;
    }
    ASSERT_GE(ballReachedAt, 0);
    ASSERT_GE(zoneReachedAt, 0);
    EXPECT_EQ(ballMetAt, ballReachedAt);
    EXPECT_EQ(zoneMetAt, zoneReachedAt);
}

INSTANTIATE_TEST_SUITE_P(Paces, ScrolledSceneryTest, ::testing::Values(0.013f, 0.06f, 0.11f, 0.35f, 0.9f));

// Where every body ends each step, written out so that two runs can be compared exactly.
struct Track {
    std::vector<Vec3> places;
    std::vector<std::string> heard;
};

// A small world of its own: a ball dropped on a ground, a crate on a child shape (its centre of
// mass off its origin), a kinematic platform on its way, a post a script moves its own way, one
// body switched off, and a zone. With `scenery`, a long cave of edges scrolls past far above.
Track RunWorld(bool scenery) {
    Track track;
    engine::PhysicsWorld world;
    engine::Engine engine;
    engine.AddSubsystem(world);
    engine.Provide<engine::PhysicsWorld>(&world);
    engine::Scene& scene = engine.Scenes().CreateScene("Untouched");
    const auto place = [&](const std::string& name, Vec3 at, Entity* parent = nullptr) -> Entity& {
        Entity& e = scene.CreateEntity(name, parent);
        e.SetPosition(at);
        return e;
    };
    Entity& ground = place("Ground", {0.0f, -1.0f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().Size = {20.0f, 1.0f};
    ground.AddComponent<ContactJournal>(track.heard);
    Entity& ball = place("Ball", {0.3f, 3.0f, 0.0f});
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::CircleCollider>().Radius = 0.4f;
    ball.AddComponent<ContactJournal>(track.heard);
    Entity& crate = place("Crate", {-2.0f, 2.0f, 0.0f});
    crate.AddComponent<engine::RigidBody>();
    Entity& lid = place("Lid", {-1.7f, 2.4f, 0.0f}, &crate);
    lid.AddComponent<engine::BoxCollider>().Size = {0.8f, 0.5f};
    Entity& platform = place("Platform", {4.0f, 1.0f, 0.0f});
    auto& platformBody = platform.AddComponent<engine::RigidBody>();
    platformBody.Type = BodyType::Kinematic;
    platform.AddComponent<engine::BoxCollider>().Size = {2.0f, 0.3f};
    Entity& post = place("Post", {-5.0f, 0.5f, 0.0f});
    post.AddComponent<engine::BoxCollider>().Size = {0.3f, 1.0f};
    post.AddComponent<Scroller>(Vec3{0.01f, 0.0f, 0.0f});
    Entity& parked = place("Parked", {7.0f, 4.0f, 0.0f});
    parked.AddComponent<engine::RigidBody>();
    parked.AddComponent<engine::CircleCollider>().Radius = 0.3f;
    Entity& zone = place("Zone", {0.0f, 0.0f, 0.0f});
    auto& zoneShape = zone.AddComponent<engine::BoxCollider>();
    zoneShape.Size = {3.0f, 3.0f};
    zoneShape.IsTrigger = true;
    zone.AddComponent<ContactJournal>(track.heard);
    if (scenery) {
        Entity& cave = place("Cave", {30.0f, 200.0f, 0.0f});
        cave.AddComponent<Scroller>(Vec3{-0.09f, 0.0f, 0.0f});
        for (int i = 0; i < 6; ++i)
            AddWallOfEdges(place("CaveWall" + std::to_string(i), {30.0f + 3.0f * i, 200.0f, 0.0f}, &cave), 20);
    }
    engine.RunFrame(0.02f);
    platformBody.SetVelocity({-1.0f, 0.5f});
    parked.SetActive(false);
    const std::vector<Entity*> watched = {&ball, &crate, &lid, &platform, &post, &parked, &ground, &zone};
    for (int i = 0; i < 240; ++i) {
        engine.RunFrame(0.02f);
        for (const Entity* e : watched) track.places.push_back(e->Position());
        if (i == 120) parked.SetActive(true);
    }
    return track;
}

TEST(ScrolledSceneryWorldTest, WhatTheSceneryDoesNotCarryEndsEveryStepExactlyWhereItWouldHave) {
    const Track alone = RunWorld(false);
    const Track withScenery = RunWorld(true);
    ASSERT_EQ(withScenery.places.size(), alone.places.size());
    for (std::size_t i = 0; i < alone.places.size(); ++i) {
        // Bit for bit: the shift of the scenery may leave no rounding behind on the others.
        ASSERT_EQ(withScenery.places[i].x, alone.places[i].x) << "entry " << i;
        ASSERT_EQ(withScenery.places[i].y, alone.places[i].y) << "entry " << i;
    }
    EXPECT_EQ(withScenery.heard, alone.heard);
    EXPECT_FALSE(alone.heard.empty());
}

}  // namespace
