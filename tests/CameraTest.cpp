/*
 * Checks two camera scripts through real frames of a small scene: one that copies a target's
 * position axis by axis, and one that moves by itself. A test sets the follow script's public
 * switches, moves the target, runs frames, and compares the camera's position. State carries over
 * between the steps of a test, so later expectations build on where earlier frames left the
 * camera.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "support/LevelFixture.h"
#include "world/cameras/FollowObjectScipt.h"
#include "world/cameras/cameraMovementLand.h"

namespace {

using engine::Entity;
using engine::Vec3;

// The references are initialised in the order they are declared, so camera must stay above follow,
// which adds its component to it.
struct CameraTest : testing_support::GameFixture {
    Entity& camera = scene.CreateEntity("Camera");
    Entity& target = scene.CreateEntity("Target");
    game::FollowObjectScipt& follow = camera.AddComponent<game::FollowObjectScipt>();

    CameraTest() {
        camera.SetPosition({0.0f, 0.0f, 6.5f});
        follow.ObjectToFollow = &target;
    }
};

TEST_F(CameraTest, EachAxisIsCopiedExactlyOnlyWhenSwitchedOn) {
    target.SetPosition({4.0f, 5.0f, -2.0f});
    Frames(1);
    EXPECT_EQ(camera.Position(), Vec3(0.0f, 0.0f, 6.5f)) << "all switches off";
    follow.FollowX = true;
    Frames(1);
    EXPECT_EQ(camera.Position(), Vec3(4.0f, 0.0f, 6.5f));
    follow.FollowYOnOff();
    follow.FollowZ = true;
    Frames(1);
    EXPECT_EQ(camera.Position(), Vec3(4.0f, 5.0f, -2.0f));
    // Switched off and on again: an even number of flips ends where it began.
    follow.FollowYOnOff();
    follow.FollowYOnOff();
    EXPECT_TRUE(follow.FollowY);
}

TEST_F(CameraTest, TheBandStopsVerticalFollowingOnceTheCameraLeavesItUntilResetYAxis) {
    follow.FollowY = true;
    follow.Bounds = true;
    follow.MinY = -3.0f;
    follow.MaxY = 3.0f;
    struct Step {
        float targetY;
        float cameraY;
    };
    // The band is tested on the camera's own height before the copy; the ends count as inside.
    for (Step s : {Step{3.0f, 3.0f}, Step{5.0f, 5.0f}, Step{7.0f, 5.0f}, Step{1.0f, 5.0f}}) {
        target.SetPosition({0.0f, s.targetY, 0.0f});
        Frames(1);
        EXPECT_FLOAT_EQ(camera.Position().y, s.cameraY) << "target at " << s.targetY;
    }
    camera.SetPosition({2.0f, 5.0f, 9.0f});
    follow.ResetYAxis();
    EXPECT_EQ(camera.Position(), Vec3(2.0f, 0.0f, 6.5f));
    EXPECT_TRUE(follow.FollowY) << "ResetYAxis changes no setting";
    // The target still stands at 1 from the last step of the loop.
    Frames(1);
    EXPECT_FLOAT_EQ(camera.Position().y, 1.0f) << "following again from inside the band";

    follow.MinY = 4.0f;
    follow.MaxY = -4.0f;
    target.SetPosition({0.0f, -1.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(camera.Position().y, 1.0f) << "an empty band never follows";
}

TEST_F(CameraTest, AMissingTargetLeavesTheCameraWhereItIs) {
    follow.FollowX = true;
    target.Remove();
    Frames(2);
    EXPECT_EQ(camera.Position(), Vec3(0.0f, 0.0f, 6.5f));
}

TEST_F(CameraTest, TheLandCameraDriftsFifteenUnitsPerSecondOfGameTime) {
    Entity& land = scene.CreateEntity("LandCamera");
    land.AddComponent<game::cameraMovementLand>();
    Frames(60);
    EXPECT_NEAR(land.Position().x, 15.0f, 1e-3f);
    engine::Time::SetScale(2.0f);
    Frames(60);
    EXPECT_NEAR(land.Position().x, 45.0f, 1e-3f);
    engine::Time::SetScale(0.0f);
    Frames(60);
    EXPECT_NEAR(land.Position().x, 45.0f, 1e-3f);
    // A quarter turn about z points the local x axis along world y, which starts from 0 here.
    land.SetRotation(engine::EulerDegrees(0, 0, 90));
    engine::Time::SetScale(1.0f);
    Frames(60);
    EXPECT_NEAR(land.Position().y, 15.0f, 1e-3f) << "along its own x axis";
}

}  // namespace
