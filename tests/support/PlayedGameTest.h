#pragma once

// A test fixture for the game as a player sees it: the real build list and scenes, a fresh
// settings store of the game's own, and a finger to tap with.

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "MenuPlayer.h"

namespace testing_support {

struct PlayedGameTest : ::testing::Test {
    HeadlessGame game;
    MenuPlayer player{game};

    /// Opens `scene` and runs its first frame, in which its components start.
    void Start(const char* scene) {
        ASSERT_TRUE(game.Open(scene));
        game.Frames(1);
    }
};

}  // namespace testing_support
