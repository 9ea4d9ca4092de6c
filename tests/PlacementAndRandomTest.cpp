/*
 * Checks how entities compose their world placement from their parents, the rotation and movement
 * helpers, and the engine's random draws. The placement tests build small hierarchies in a scene,
 * change them through the entity's setters, and compare what the entity reports with values worked
 * out by hand or by a recursive walk up to the top-level parent. The random tests reseed the
 * shared generator before they draw, because its state is static and would otherwise depend on
 * what ran earlier. Seeds are fixed throughout, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

using engine::Vec3;

// Compares by component with a tolerance, since rotations through sines and cosines rarely land
// exactly on 0 or 1. A failed component doesn't stop the others from being reported.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Placement, EulerAnglesApplyAboutZThenXThenY) {
    // (90, 90, 0): x turns up into +z, then y turns +z into +x.
    ExpectNear(engine::EulerDegrees(90, 90, 0) * engine::kUp, Vec3(1, 0, 0));
    // z first: (0, 90, 90) takes up to -x about z, then y takes -x to +z.
    ExpectNear(engine::EulerDegrees(0, 90, 90) * engine::kUp, Vec3(0, 0, 1));
    // The swimmer's rising pose points its up axis 20 degrees above the horizontal.
    const Vec3 up = engine::EulerDegrees(70, 90, 0) * engine::kUp;
    // Turning x by 70 takes up to (0, cos 70, sin 70), and y by 90 swings that into (0.94, 0.34,
    // 0), which is 20 degrees above +x.
    EXPECT_NEAR(glm::degrees(std::atan2(up.y, up.x)), 20.0f, 1e-3f);
}

TEST(Placement, MovingAlongOwnAxesTurnsTheStepButDoesNotScaleIt) {
    engine::Engine engine;
    auto& scene = engine.Scenes().CreateScene("Test");
    auto& parent = scene.CreateEntity("Parent");
    parent.SetLocalScale(Vec3(3.0f));
    parent.SetPosition(Vec3(10, 0, 0));
    auto& child = scene.CreateEntity("Child", &parent);
    child.SetLocalPosition(Vec3(1, 0, 0));
    // The parent's scale stretches the local offset: 10 + 3 * 1 = 13.
    ExpectNear(child.Position(), Vec3(13, 0, 0));
    child.SetRotation(engine::EulerDegrees(0, 0, 90));  // own +x points to world +y
    // The step of 2 follows the child's own +x, now world +y, and the parent's scale of 3 leaves
    // its length alone: y becomes 2, not 6.
    child.Translate(Vec3(2, 0, 0));
    ExpectNear(child.Position(), Vec3(13, 2, 0));
    child.SetPosition(Vec3(0, 0, 5));
    // Setting a world position is undone through the parent: (0 - 10) / 3 and 5 / 3.
    ExpectNear(child.LocalPosition(), Vec3(-10.0f / 3, 0, 5.0f / 3));
    // Detaching without a second argument keeps the world placement, so the parent's scale of 3
    // moves into the child's local scale.
    child.SetParent(nullptr);
    ExpectNear(child.Position(), Vec3(0, 0, 5));
    ExpectNear(child.LocalScale(), Vec3(3.0f));
}

// The world placement worked out afresh from the top level down, the way an entity composes it.
struct Composed {
    Vec3 position;
    engine::Quat rotation;
    Vec3 scale;
};

Composed ComposeFromTheTop(const engine::Entity& entity) {
    if (!entity.Parent()) return {entity.LocalPosition(), entity.LocalRotation(), entity.LocalScale()};
    const Composed above = ComposeFromTheTop(*entity.Parent());
    // The order of operations is part of the check: scale the offset, rotate it, then add.
    // Floating-point arithmetic is not associative, so an equivalent formula grouped differently
    // could differ in the last bit and fail the comparison.
    return {above.position + above.rotation * (above.scale * entity.LocalPosition()),
            above.rotation * entity.LocalRotation(), above.scale * entity.LocalScale()};
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==, because it tells 0.0 from -0.0.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Entities keep their world placement between changes; whatever is moved, turned, scaled or
// re-parented, at whatever depth, every entity reads exactly (bit for bit) what composing its
// placement from the top level down gives.
TEST(Placement, AKeptWorldPlacementIsExactlyTheOneComposedFromTheTop) {
    engine::Engine engine;
    auto& scene = engine.Scenes().CreateScene("Test");
    std::mt19937 random(3);
    const auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Gives -4 to 4 in steps of 0.004.
    const auto number = [&] { return static_cast<float>(roll(2001) - 1000) / 250.0f; };
    std::vector<engine::Entity*> entities;
    for (int i = 0; i < 40; ++i) {
        // A parent is drawn only from entities made earlier, so no loop can form. The first entity
        // is top level, and each later one is with a chance of one in five.
        engine::Entity* parent = i == 0 || roll(5) == 0 ? nullptr : entities[static_cast<std::size_t>(roll(i))];
        entities.push_back(&scene.CreateEntity("E" + std::to_string(i), parent));
    }
    int checks = 0;
    for (int round = 0; round < 3000; ++round) {
        engine::Entity& e = *entities[static_cast<std::size_t>(roll(40))];
        switch (roll(9)) {
            case 0:
                e.SetLocalPosition({number(), number(), number()});
                break;
            case 1:
                e.SetPosition({number(), number(), number()});
                break;
            case 2:
                e.SetLocalRotation(engine::EulerDegrees(number() * 40.0f, number() * 40.0f, number() * 40.0f));
                break;
            case 3:
                e.SetRotation(engine::EulerDegrees(0.0f, 0.0f, number() * 40.0f));
                break;
            case 4:
                // The factors stay between 0.2 and 1.8, so no scale reaches zero and world
                // positions can still be converted back to local ones.
                e.SetLocalScale({1.0f + number() * 0.2f, 1.0f + number() * 0.2f, 1.0f});
                break;
            case 5:
                e.Translate({number(), 0.0f, 0.0f});
                break;
            case 6: {
                engine::Entity* parent = entities[static_cast<std::size_t>(roll(40))];
                // Hanging an entity below itself or its own descendant would close a loop, so such
                // a draw makes it top level instead.
                if (parent->IsSelfOrDescendantOf(e)) parent = nullptr;
                e.SetParent(parent, roll(2) == 0);
                break;
            }
            default: {  // read some placements, which keeps them
                for (int k = 0; k < 5; ++k) {
                    const engine::Entity& read = *entities[static_cast<std::size_t>(roll(40))];
                    (void)read.Position();
                }
            }
        }
        // All entities are compared, not just the changed one, since a change reaches every
        // descendant.
        for (const engine::Entity* any : entities) {
            const Composed expected = ComposeFromTheTop(*any);
            if (!SameBits(any->Position(), expected.position) || !SameBits(any->Rotation(), expected.rotation) ||
                !SameBits(any->LossyScale(), expected.scale)) {
                ADD_FAILURE() << any->Path() << " after round " << round;
                return;
            }
            ++checks;
        }
    }
    // Proves that the loops really ran to the end.
    EXPECT_EQ(checks, 3000 * 40);
}

TEST(Placement, RotateTowardsStopsAtTheTargetAndLookRotationFacesIt) {
    const auto from = engine::EulerDegrees(89, 90, 0);
    const auto to = engine::EulerDegrees(120, 90, 0);
    // The poses are 31 degrees apart, so a step of 10 leaves 21, while a step of 40 must stop at
    // the target and not overshoot by 9.
    EXPECT_NEAR(engine::AngleBetween(engine::RotateTowards(from, to, 10.0f), to), 21.0f, 1e-2f);
    EXPECT_NEAR(engine::AngleBetween(engine::RotateTowards(from, to, 40.0f), to), 0.0f, 1e-3f);
    ExpectNear(engine::LookRotation(Vec3(-3, 4, 0)) * engine::kForward, Vec3(-0.6f, 0.8f, 0));
    ExpectNear(engine::MoveTowards(Vec3(0), Vec3(0, 10, 0), 4), Vec3(0, 4, 0));
}

TEST(RandomNumbers, RangesReachTheirEndsAndIntegersNeverTheUpperBound) {
    engine::Random::Seed(7);
    int low = 0, high = 0;
    bool floatsInside = true, intsInside = true, sawLow = false, sawHigh = false;
    for (int i = 0; i < 200000; ++i) {
        const float f = engine::Random::Range(2.0f, 4.5f);
        floatsInside &= f >= 2.0f && f <= 4.5f;
        sawLow |= f == 2.0f;
        sawHigh |= f == 4.5f;
        const int n = engine::Random::Range(0, 10);
        intsInside &= n >= 0 && n < 10;
        low += n == 0;
        high += n == 9;
    }
    EXPECT_TRUE(floatsInside);
    EXPECT_TRUE(intsInside);
    // Either exact end is rare among the possible floats, so drawing goes on until both were seen,
    // with a cap that keeps a broken range from looping forever.
    for (int i = 0; i < 20'000'000 && !(sawLow && sawHigh); ++i) {
        const float f = engine::Random::Range(2.0f, 4.5f);
        sawLow |= f == 2.0f;
        sawHigh |= f == 4.5f;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of a float range can come out";
    // Each of the ten integers should take a tenth of the draws; chance alone strays by roughly
    // 0.0007, far inside the tolerance.
    EXPECT_NEAR(low / 200000.0, 0.1, 0.005);
    EXPECT_NEAR(high / 200000.0, 0.1, 0.005);
    engine::Random::Seed(7);
    const float first = engine::Random::Range(2.0f, 4.5f);
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Range(2.0f, 4.5f), first);
}

// A seed gives the same game on every build: the draws are made by the engine itself, as the
// desktop's standard library (libstdc++) draws them, not by a standard distribution, which
// another standard library (the browser build's libc++) is free to make differently.
TEST(RandomNumbers, ASeedDrawsWhatTheDesktopsStandardLibraryDrawsForIt) {
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the reference draws are libstdc++'s";
#endif
    // The upper bound is exclusive. The widest pair spans more than an int can hold, so a width
    // computed in int would overflow.
    const struct {
        int low;
        int high;
    } ranges[] = {{0, 10}, {-5, 3}, {0, 2}, {-2147483647 - 1, 2147483647}, {100, 1000003}};
    for (const std::uint64_t seed : {0ull, 7ull, 0x7A1D3F00Dull, ~0ull}) {
        SCOPED_TRACE(seed);
        // Both kinds of draw share this one generator, so the engine must also consume exactly as
        // many raw numbers as the reference, or all later draws shift.
        std::mt19937_64 reference(seed);
        engine::Random::Seed(seed);
        for (int i = 0; i < 2000; ++i) {
            const auto& range = ranges[i % std::size(ranges)];
            // The standard distribution includes its upper end, hence the minus one.
            std::uniform_int_distribution<int> whole(range.low, range.high - 1);
            ASSERT_EQ(engine::Random::Range(range.low, range.high), whole(reference)) << i;
            // Both ends are included, giving 1048577 steps, so Value can return exactly 0 and
            // exactly 1; step 524288 gives 0.5.
            std::uniform_int_distribution<std::uint64_t> steps(0, 1u << 20);
            const float expected = static_cast<float>(static_cast<double>(steps(reference)) / (1u << 20));
            ASSERT_EQ(engine::Random::Value(), expected) << i;
        }
    }
}

}  // namespace
