/*
 * Starts and stops whole headless games to check which content folder they read, how setup fails,
 * and what shutdown leaves behind. The first test builds a tiny content folder on disk, opens its
 * only scene and asks for files that folder lacks. The second hands setup unusable folders and
 * reads the error text. The last one runs a scene for a while, then looks for services that should
 * be gone from the engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/anim/AnimationController.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Game.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempContent.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempContent;

// A content folder with a build list of one scene, no sounds and nothing else.
void WriteTinyGame(const TempContent& content) {
    std::filesystem::create_directories(content.Root() / "sounds");
    content.Write("scenes/build_list.json",
                  R"({"format": 1, "scenes": [{"index": 0, "name": "Tiny", "file": "scenes/tiny.json"}]})");
    content.Write("scenes/tiny.json", R"({"format": 1, "entities": [{"name": "Look"}]})");
}

TEST(GameRoot, AGameWithItsOwnContentFolderReadsNothingFromTheShippedOne) {
    TempContent content;
    WriteTinyGame(content);
    engine::LogCapture log;
    testing_support::HeadlessGameOptions options;
    options.contentRoot = content.Root();
    {
        // The game is destroyed at the end of this block while the log capture lives on, so the
        // checks below can still read its warnings.
        HeadlessGame game(options);
        EXPECT_FALSE(game.Engine().Scenes().LoadScene("Endless")) << "only the folder's own build list counts";
        ASSERT_TRUE(game.Open("Tiny"));
        EXPECT_EQ(engine::RenderContent::For(game.Engine()).ContentDir(), content.Root());
        // Both files exist in the shipped content, not in this folder.
        engine::Entity& look = game.Find("Look");
        auto& sprite = look.AddComponent<engine::SpriteRenderer>();
        sprite.SetMaterial("materials/rock_deep.json");
        // A material that cannot be found leaves the sprite without one, and the test carries on
        // to the next missing file.
        EXPECT_EQ(sprite.GetMaterial(), nullptr);
        game.Engine().BeginBuild();
        auto& panel = look.AddComponent<engine::AnimationController>();
        panel.Controller.path = "animations/pickup.json";
        game.Engine().EndBuild();
        EXPECT_FALSE(panel.HasController());
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "materials/rock_deep.json")) << "the missing file is named";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "animations/pickup.json"));
}

TEST(GameRoot, SetupThatCannotFindItsContentSaysWhereItLooked) {
    // Each reason is a fragment that must appear somewhere in the error. The second folder exists,
    // so setup has to fail on the build list inside it, not on the folder.
    const struct {
        const char* name;
        std::string contentRoot;
        std::string reason;
    } cases[] = {
        {"missing folder", "/nonexistent/tiderun-content", "no content folder at /nonexistent/tiderun-content"},
        {"folder without a build list", ::testing::TempDir(), "scenes/build_list.json"},
    };
    // The settings file is placed in a scratch folder, which keeps a player's own settings out of
    // the test.
    const testing_support::ScratchFolder folder("root");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture quiet;
        game::Options options;
        options.headless = true;
        options.draw = false;
        options.storeFile = folder / "settings.sqlite";
        options.contentRoot = c.contentRoot;
        std::string error;
        EXPECT_EQ(game::Game::Setup(options, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(GameRoot, ShutdownTakesEveryServiceOffTheEngineAndClosesTheScenes) {
    engine::LogCapture quiet;
    HeadlessGame game(testing_support::HeadlessGameOptions().Drawing());
    ASSERT_TRUE(game.Open("Endless"));
    // Shutdown is tried on a scene that has already run for 30 frames, not on one that was just
    // loaded.
    game.Frames(30);
    game.Game().Shutdown();
    // The engine is still reachable after shutdown; only the services registered on it and its
    // scenes are gone.
    engine::Engine& engine = game.Engine();
    EXPECT_EQ(engine.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine.Find<engine::PhysicsWorld>(), nullptr);
    EXPECT_EQ(engine.Find<engine::Input>(), nullptr);
    EXPECT_EQ(engine.Find<engine::SettingsStore>(), nullptr);
    EXPECT_EQ(engine.Find<engine::Renderer>(), nullptr);
    EXPECT_EQ(engine.Find<engine::RenderContent>(), nullptr);
    game.Game().Shutdown();  // a second time does nothing
}

}  // namespace
