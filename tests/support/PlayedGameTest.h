#pragma once

// A test fixture for the game as a player sees it: the real build list and scenes, a fresh
// settings store in a folder of the test's own, and a finger to tap with.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "MenuPlayer.h"

namespace testing_support {

struct PlayedGameTest : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tiderun-played-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    HeadlessGame game{Options(folder)};
    MenuPlayer player{game};

    static HeadlessGameOptions Options(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        HeadlessGameOptions options;
        options.storeFile = folder / "settings.sqlite";
        return options;
    }
    ~PlayedGameTest() override { std::filesystem::remove_all(folder); }

    /// Opens `scene` and runs its first frame, in which its components start.
    void Start(const char* scene) {
        ASSERT_TRUE(game.Open(scene));
        game.Frames(1);
    }
};

}  // namespace testing_support
