#pragma once

// The Endless scene loaded through the real build list, for the scene tests and the soak test:
// a HeadlessGame with its settings store in a temporary folder of its own, and the entities and
// components the tests read, found by their scene paths.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "swimmer/PlayerScript.h"
#include "tests/support/HeadlessGame.h"
#include "world/endless/EndlessScript.h"

namespace testing_support {

/// A fixture that can open the Endless scene (again) and reach into it.
struct EndlessRunFixture : ::testing::Test {
    /// Where the settings store is kept, for every game the test starts.
    ScratchFolder folder{"endless"};
    /// Everything the game logs while the test runs: kept out of the test output, and read by
    /// tests that check what was said. It outlives the game, which still logs as it closes.
    engine::LogCapture log;
    /// How the game is set up; change before the first OpenEndless.
    HeadlessGameOptions options{folder / "settings.sqlite"};
    std::unique_ptr<HeadlessGame> game;

    ~EndlessRunFixture() override { game.reset(); }

    /// Starts the game on first use, then opens (or opens again) the Endless scene and runs the
    /// run's first frame, in which its components start. A failed open ends the test.
    void OpenEndless() {
        if (!game) game = std::make_unique<HeadlessGame>(options);
        ASSERT_TRUE(game->Open("Endless")) << "the build list has no scene called Endless";
        game->Frames(1);
    }

    /// Runs frames until `seconds` more of scaled game time have passed.
    void PlayGameSeconds(double seconds) {
        const double until = engine::Time::Now() + seconds;
        while (engine::Time::Now() < until) game->Frames(1);
    }

    /// The swimmer can no longer touch anything: nothing ends the run unless a test does. Its
    /// forward push is taken off too, since without shapes nothing would stop it.
    void MakeSwimmerUntouchable() {
        game->Find("Player/CollisionParrent").SetActive(false);
        Swimmer().MovementSpeed = 0.0f;
    }

    /// The first component T on the entity at `path`; throws when there is none.
    template <class T>
    T& Get(const std::string& path) {
        T* component = game->Find(path).GetComponent<T>();
        if (!component) throw std::runtime_error("the entity " + path + " has no such component");
        return *component;
    }

    /// Entities of the active scene right now.
    std::size_t EntityCount() { return game->Engine().Scenes().ActiveScene()->EntityCount(); }

    game::EndlessScript& Endless() { return Get<game::EndlessScript>("GameManager"); }
    game::GameManager& Manager() { return Get<game::GameManager>("GameManager"); }
    game::PlayerScript& Swimmer() { return Get<game::PlayerScript>("Player"); }
    std::string LabelText(const std::string& path) { return Get<engine::TextLabel>(path).Text; }
    std::string ScoreText() { return LabelText("HUD/Score"); }
    std::string BestText() { return LabelText("HUD/Best"); }
    std::string FinalScoreText() { return LabelText("HUD/GameOverPanel/Card/FinalScore"); }
    bool GameOverShown() { return game->Find("HUD/GameOverPanel").ActiveSelf(); }
};

}  // namespace testing_support
