#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "level/GameManager.h"
#include "tests/support/HeadlessGame.h"

namespace testing_support {

/// Longer than any run of a story level, so a player that stops short shows as a failure.
inline constexpr int kMostLevelFrames = 90 * 60;
/// The land levels' camera: the view's centre this far right of the camera, this far either side.
inline constexpr float kLandViewOffset = 3.0f;
inline constexpr float kLandViewHalfWidth = 6.0f;

/// A story level of the real build list, opened by its build index and played headless with a
/// fresh settings store. `Level` gives the level's Name(), BuildIndex() and GemKey(), and the
/// seed its random sea creatures are played with.
template <class Level>
struct StoryLevelFixture : ::testing::TestWithParam<Level> {
    engine::LogCapture log;
    const Level level = this->GetParam();
    HeadlessGame game{HeadlessGameOptions().Seeded(level.seed)};
    game::GameManager* manager = nullptr;

    void Open(engine::InputSource& player) {
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Engine().Scenes().LoadScene(level.BuildIndex()));
        game.Frames(1);
        ASSERT_EQ(game.Engine().Scenes().ActiveSceneName(), level.Name());
        manager = game.Find("GameManager").GetComponent<game::GameManager>();
        ASSERT_NE(manager, nullptr);
    }

    /// Plays until the player has lost (or, with `untilFinished`, finished), for at most
    /// kMostLevelFrames; returns the heart counts in the order they were seen, the first one
    /// before any frame.
    std::vector<int> PlayWatchingHearts(bool untilFinished = true) {
        std::vector<int> heartsSeen{manager->HeartCount()};
        for (int frame = 0;
             frame < kMostLevelFrames && !manager->getLifeState() && !(untilFinished && manager->GetFinishState());
             ++frame) {
            game.Frames(1);
            if (manager->HeartCount() != heartsSeen.back()) heartsSeen.push_back(manager->HeartCount());
        }
        return heartsSeen;
    }
};

}  // namespace testing_support
