#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

using engine::Vec3;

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
    ExpectNear(child.Position(), Vec3(13, 0, 0));
    child.SetRotation(engine::EulerDegrees(0, 0, 90));  // own +x points to world +y
    child.Translate(Vec3(2, 0, 0));
    ExpectNear(child.Position(), Vec3(13, 2, 0));
    child.SetPosition(Vec3(0, 0, 5));
    ExpectNear(child.LocalPosition(), Vec3(-10.0f / 3, 0, 5.0f / 3));
    child.SetParent(nullptr);
    ExpectNear(child.Position(), Vec3(0, 0, 5));
    ExpectNear(child.LocalScale(), Vec3(3.0f));
}

TEST(Placement, RotateTowardsStopsAtTheTargetAndLookRotationFacesIt) {
    const auto from = engine::EulerDegrees(89, 90, 0);
    const auto to = engine::EulerDegrees(120, 90, 0);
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
    for (int i = 0; i < 20'000'000 && !(sawLow && sawHigh); ++i) {
        const float f = engine::Random::Range(2.0f, 4.5f);
        sawLow |= f == 2.0f;
        sawHigh |= f == 4.5f;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of a float range can come out";
    EXPECT_NEAR(low / 200000.0, 0.1, 0.005);
    EXPECT_NEAR(high / 200000.0, 0.1, 0.005);
    engine::Random::Seed(7);
    const float first = engine::Random::Range(2.0f, 4.5f);
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Range(2.0f, 4.5f), first);
}

}  // namespace
