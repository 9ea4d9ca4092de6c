/*
 * Checks build lists: which scenes an engine can open by name, and which build list files
 * LoadBuildList turns away. One test runs the whole path: it gives the engine a scene source and a
 * one-entry list, loads the scene by name, runs a frame and reads the settings back from the built
 * components. The others call LoadBuildList directly, on the shipped content or on a temporary
 * folder. A temporary folder needs its scene files as well as the list, because an entry whose
 * file is missing is itself refused. Refusals arrive as SceneLoadError and are matched by a part
 * of their text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/JsonSceneSource.h"
#include "support/SceneFileSupport.h"
#include "tests/support/ShippedContent.h"

namespace {

using namespace scene_test;
using ::testing::HasSubstr;
using ::testing::Not;

// The demo scene is not in the game's build list; a list of its own opens it by its path.
TEST(SceneFileBuildListTest, TheDemoSceneOpensThroughABuildListEntry) {
    engine::Engine engine;
    engine.Scenes().SetSource(
        std::make_shared<engine::JsonSceneSource>(testing_support::ShippedContent(), TestRegistry()));
    // LoadScene below finds the entry by its name; the path is taken from the content folder
    // handed to the source above.
    engine.Scenes().SetBuildList({{0, "SceneFileDemo", "scenes/test/scene_file_demo.json"}});
    ASSERT_TRUE(engine.Scenes().LoadScene("SceneFileDemo"));
    engine.RunFrame(1.0f / 60.0f);
    // Fatal on a mismatch, because the lines below dereference the active scene and the entities
    // found in it.
    ASSERT_EQ(engine.Scenes().ActiveSceneName(), "SceneFileDemo");
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    auto* swimmer = scene.FindEntity("Swimmer")->GetComponent<TestSwimmer>();
    ASSERT_NE(swimmer, nullptr);
    EXPECT_EQ(swimmer->mood, Mood::Sleepy);
    EXPECT_EQ(swimmer->Camera.Get(), scene.FindEntity("Camera"));
    // The size is asserted before index 2 is read, the third heart, which must carry the value 3
    // and sit at Heart3: the list keeps the order of the file.
    ASSERT_EQ(swimmer->AllHearts.size(), 3u);
    EXPECT_EQ(swimmer->AllHearts[2]->Value, 3);
    EXPECT_EQ(swimmer->AllHearts[2]->GetEntity().Path(), "HUD/Hearts/Heart3");
}

TEST(SceneFileBuildListTest, TheGamesBuildListHoldsNoTestScenes) {
    const std::vector<engine::BuildEntry> list = engine::LoadBuildList(testing_support::ShippedContent());
    // Without this check an empty list would pass, as the loop below would have nothing to look
    // at.
    ASSERT_FALSE(list.empty());
    for (const engine::BuildEntry& entry : list) EXPECT_THAT(entry.file, Not(HasSubstr("scenes/test/"))) << entry.name;
}

// Index 3 is written before index 0, so a loader that sorted by index would fail here. The scene
// files hold only "{}", which is enough: the list needs them to exist, not to be loadable scenes.
TEST(SceneFileBuildListTest, EntriesComeBackInFileOrder) {
    TempContent content;
    content.Write("scenes/menu.json", "{}");
    content.Write("scenes/level.json", "{}");
    content.Write("scenes/build_list.json", R"({"format": 1, "scenes": [
        {"index": 3, "name": "Level1", "file": "scenes/level.json"},
        {"index": 0, "name": "MainMenu", "file": "scenes/menu.json"}]})");
    const auto list = engine::LoadBuildList(content.Root());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].index, 3);
    EXPECT_EQ(list[0].name, "Level1");
    EXPECT_EQ(list[0].file, "scenes/level.json");
    EXPECT_EQ(list[1].index, 0);
    EXPECT_EQ(list[1].name, "MainMenu");
}

TEST(SceneFileBuildListTest, ABadBuildListIsRefusedWithTheEntryAndField) {
    struct Case {
        const char* what;
        const char* scenes;  // the "scenes" list
        std::string message;
    };
    const std::string at = "/scenes/build_list.json: ";
    // The two large indexes guard against narrowing: 4294967296 is 2^32, whose low 32 bits are 0,
    // a valid index, and 18446744073709551615 is 2^64 - 1, which reads as -1 in a signed 64-bit
    // number. The messages must quote the number as written.
    const std::vector<Case> cases{
        {"index used twice",
         R"([{"index": 0, "name": "A", "file": "scenes/a.json"}, {"index": 0, "name": "B", "file": "scenes/a.json"}])",
         at + "scenes[1], field \"index\": 0 is already used by \"A\""},
        {"name used twice",
         R"([{"index": 0, "name": "A", "file": "scenes/a.json"}, {"index": 1, "name": "A", "file": "scenes/a.json"}])",
         at + "scenes[1], field \"name\": \"A\" is already the name of scenes[0]"},
        {"missing file", R"([{"index": 0, "name": "A", "file": "scenes/gone.json"}])",
         at + "scenes[0], field \"file\": no file "},
        {"negative index", R"([{"index": -1, "name": "A", "file": "scenes/a.json"}])",
         at + "scenes[0], field \"index\": expected a whole number from 0, got -1"},
        {"no name", R"([{"index": 0, "file": "scenes/a.json"}])", at + "scenes[0], field \"name\": missing"},
        {"unknown key", R"([{"index": 0, "name": "A", "file": "scenes/a.json", "path": "x"}])",
         at + "scenes[0]: unknown key \"path\""},
        {"not a list", R"({"index": 0})", at + "field \"scenes\": expected a list of scenes"},
        {"file outside the content folder", R"([{"index": 0, "name": "A", "file": "../outside.json"}])",
         at + "scenes[0], field \"file\": \"../outside.json\" must stay inside the content folder (no empty, \".\" "
              "or \"..\" part)"},
        {"absolute file", R"([{"index": 0, "name": "A", "file": "/etc/passwd"}])",
         at + "scenes[0], field \"file\": \"/etc/passwd\" must be a path inside the content folder, written with '/'"},
        {"index that wraps in 32 bits", R"([{"index": 4294967296, "name": "A", "file": "scenes/a.json"}])",
         at + "scenes[0], field \"index\": expected a whole number from 0, got 4294967296"},
        {"index past an int64", R"([{"index": 18446744073709551615, "name": "A", "file": "scenes/a.json"}])",
         at + "scenes[0], field \"index\": expected a whole number from 0, got 18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempContent content;
        content.Write("scenes/a.json", "{}");
        content.Write("scenes/build_list.json", std::string(R"({"format": 1, "scenes": )") + c.scenes + "}");
        try {
            engine::LoadBuildList(content.Root());
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "the build list was accepted";
        } catch (const engine::SceneLoadError& failure) {
            EXPECT_THAT(failure.what(), HasSubstr(content.Root().filename().string() + c.message));
        }
    }
}

// The order matters: the first call must find the folder still empty, and only then is a list with
// format 2 written.
TEST(SceneFileBuildListTest, AMissingOrNewerBuildListIsRefused) {
    TempContent content;
    EXPECT_THROW(engine::LoadBuildList(content.Root()), engine::SceneLoadError);
    content.Write("scenes/build_list.json", R"({"format": 2, "scenes": []})");
    try {
        engine::LoadBuildList(content.Root());
        ADD_FAILURE() << "format 2 was accepted";
    } catch (const engine::SceneLoadError& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("field \"format\": unknown format version 2"));
    }
}

}  // namespace
