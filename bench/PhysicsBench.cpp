/*
 * Compares the engine's physics layer with bare Box2D on the same pile of balls. The constants,
 * kWalls, Zone and BallStart describe the pile once, and RawScene and LayerScene each build it, so
 * a change to the layout reaches both. Each benchmark builds a scene with the timer paused, times
 * 150 steps, then reads the contact count and tears the scene down with the timer paused again.
 * RunLayer holds that loop for the two layer benchmarks, which differ only in what they call for
 * one step.
 */
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <numbers>
#include <string>

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

// 300 balls dropped into an open box, through a row of trigger zones, and left to pile up.
// Each iteration drops a fresh pile and runs the same number of steps, so the layer and raw
// Box2D do exactly the same work; the scene is built and torn down outside the timing.
namespace {

constexpr int kBalls = 300;
constexpr int kColumns = 20;
constexpr float kBallRadius = 0.25f;
constexpr int kZones = 10;
// 150 steps of 0.02 s are 3 s of simulated time per drop.
constexpr int kStepsPerDrop = 150;
constexpr float kStep = 0.02f;

// Centre and full size; Box2D wants half sizes, so RawScene::AddBlock halves them.
struct Block {
    float x, y, width, height;
};
// Floor, left wall, right wall. The top of the floor is at -0.5 + 0.5 = 0 and the inner faces of
// the walls are at x = -8 and 8. The walls reach up to y = 17, above the highest ball, which
// starts at 13.4.
constexpr Block kWalls[] = {{0.0f, -0.5f, 16.0f, 1.0f}, {-8.5f, 8.0f, 1.0f, 18.0f}, {8.5f, 8.0f, 1.0f, 18.0f}};

// Centres run from x = -7.2 to 7.2 in steps of 1.6, leaving gaps of 0.4 between zones 1.2 wide.
// The tops are at y = 3.5, below the lowest ball, so every ball starts outside them.
Block Zone(int i) { return {-7.2f + 1.6f * static_cast<float>(i), 3.0f, 1.2f, 1.0f}; }

// Fills rows of 20 from the bottom up and shifts odd rows by half a column. Ball 25 is in row 1,
// column 5: x = -6 + 3 + 0.3 = -2.7 and y = 5.6. The spacing of 0.6 exceeds the diameter of 0.5,
// so no balls overlap at the start.
b2Vec2 BallStart(int i) {
    const float row = static_cast<float>(i / kColumns);
    const float column = static_cast<float>(i % kColumns);
    const float stagger = (i / kColumns) % 2 == 0 ? 0.0f : 0.3f;
    return {-6.0f + 0.6f * column + stagger, 5.0f + 0.6f * row};
}

// --- raw Box2D ------------------------------------------------------------------------------

class CountingListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    long begins = 0;
    long ends = 0;
};

struct RawScene {
    b2World world{{0.0f, -9.81f}};
    CountingListener listener;

    RawScene() {
        // Box2D keeps this pointer to a member, so a RawScene must stay at one address.
        world.SetContactListener(&listener);
        for (const Block& wall : kWalls) AddBlock(wall, false);
        for (int i = 0; i < kZones; ++i) AddBlock(Zone(i), true);
        b2CircleShape circle;
        circle.m_radius = kBallRadius;
        for (int i = 0; i < kBalls; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = BallStart(i);
            b2FixtureDef fixture;
            fixture.shape = &circle;
            // Mass is density times area, so dividing by the area of the circle gives 1 kg.
            fixture.density = 1.0f / (std::numbers::pi_v<float> * kBallRadius * kBallRadius);  // 1 kg
            // CreateFixture clones the shape, which is why one local circle can serve all balls.
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
    }

    void AddBlock(const Block& block, bool sensor) {
        b2BodyDef def;
        // A b2BodyDef is static unless told otherwise, so walls and zones stay put.
        def.position.Set(block.x, block.y);
        b2PolygonShape box;
        box.SetAsBox(0.5f * block.width, 0.5f * block.height);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = sensor;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
};

void BM_PhysicsStepRawBox2D(benchmark::State& state) {
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>();
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerDrop; ++i)
            scene->world.Step(kStep, engine::PhysicsWorld::kVelocityIterations,
                              engine::PhysicsWorld::kPositionIterations);
        state.PauseTiming();
        // Read before the scene goes, so nothing from the teardown is counted.
        calls += scene->listener.begins + scene->listener.ends;
        scene.reset();
        state.ResumeTiming();
    }
    // Rate and invert together give seconds per step: a drop that takes 30 ms shows 0.2 ms.
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerDrop,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contact_calls_per_drop"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepRawBox2D)->Unit(benchmark::kMillisecond);

// --- through the layer ------------------------------------------------------------------------

class ContactCounter : public engine::Component {
public:
    explicit ContactCounter(long& calls) : calls_(calls) {}
    void OnTriggerBegin(const engine::TriggerContact&) override { ++calls_; }
    // Stay calls count here, while the raw listener counts only begins and ends, so
    // contact_calls_per_drop is not the same measure in both.
    void OnTriggerStay(const engine::TriggerContact&) override { ++calls_; }
    void OnTriggerEnd(const engine::TriggerContact&) override { ++calls_; }
    void OnSolidBegin(const engine::SolidContact&) override { ++calls_; }
    void OnSolidEnd(const engine::SolidContact&) override { ++calls_; }

private:
    long& calls_;
};

struct LayerScene {
    // Declared first so that it is destroyed last: the counters in the engine's scene hold
    // references to it.
    long calls = 0;
    engine::PhysicsWorld world;  // outlives the engine
    engine::Engine engine;

    LayerScene() {
        engine.AddSubsystem(world);
        engine.Provide<engine::PhysicsWorld>(&world);
        engine::Scene& scene = engine.Scenes().CreateScene("Pile");
        engine.BeginBuild();
        for (const Block& wall : kWalls) AddBlock(scene, "Wall", wall, false);
        // Zones get a counter as well as the balls; walls have none.
        for (int i = 0; i < kZones; ++i) AddBlock(scene, "Zone", Zone(i), true).AddComponent<ContactCounter>(calls);
        for (int i = 0; i < kBalls; ++i) {
            engine::Entity& ball = scene.CreateEntity("Ball" + std::to_string(i));
            const b2Vec2 at = BallStart(i);
            ball.SetPosition({at.x, at.y, 0.0f});
            ball.AddComponent<engine::RigidBody>();
            ball.AddComponent<engine::CircleCollider>().Radius = kBallRadius;
            ball.AddComponent<ContactCounter>(calls);
        }
        engine.EndBuild();
    }

    engine::Entity& AddBlock(engine::Scene& scene, const char* name, const Block& block, bool trigger) {
        engine::Entity& entity = scene.CreateEntity(name);
        entity.SetPosition({block.x, block.y, 0.0f});
        auto& box = entity.AddComponent<engine::BoxCollider>();
        box.Size = {block.width, block.height};
        box.IsTrigger = trigger;
        return entity;
    }
};

template <class StepOnce>
void RunLayer(benchmark::State& state, StepOnce stepOnce) {
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LayerScene>();
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerDrop; ++i) stepOnce(*scene);
        state.PauseTiming();
        calls += scene->calls;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerDrop,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contact_calls_per_drop"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

// The physics world's own step: hand-move push, Box2D step, write-back, trigger pass, delivery.
void BM_PhysicsStepThroughLayer(benchmark::State& state) {
    RunLayer(state, [](LayerScene& scene) { scene.world.OnPhysicsWorldStep(kStep); });
}
BENCHMARK(BM_PhysicsStepThroughLayer)->Unit(benchmark::kMillisecond);

// The same inside whole engine frames (every component's steps run too), for scale.
void BM_PhysicsStepInEngineFrames(benchmark::State& state) {
    // A frame of exactly kStep runs one physics step, so this too does 150 steps per drop.
    RunLayer(state, [](LayerScene& scene) { scene.engine.RunFrame(kStep); });
}
BENCHMARK(BM_PhysicsStepInEngineFrames)->Unit(benchmark::kMillisecond);

}  // namespace
