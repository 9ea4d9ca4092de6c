/*
 * Writes a level and an entity template as JSON into a temporary folder, loads them through the
 * engine's scene manager and checks the scene that comes out. The fixture puts the files in place
 * and registers the build list; a test then requests a load and runs a frame, because the scene
 * opens during a frame and not inside the request. The checks go from plain values through
 * references and template copies to failed and background loads. Two tests call the shared JSON
 * source directly, to watch its progress reports and to read from several threads at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/scene/JsonSceneSource.h"
#include "support/SceneFileSupport.h"

namespace {

using namespace scene_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The two references are spelled differently on purpose. "./Mouth" starts at the entity that holds
// the component, while "Shark/Tail" starts with the name of the template's own root. Both must
// lead into the copy being made, even when that copy gets another name, as "Boss" does in the
// level below.
constexpr const char* kSharkTemplate = R"({
  "format": 1,
  "entity": {
    "name": "Shark", "tag": "Enemy", "rotation": [0, 180, 0], "scale": [1, 2, 1],
    "components": [{"type": "TestJaw", "Mouth": "./Mouth", "Tail": "Shark/Tail"}],
    "children": [
      {"name": "Mouth", "position": [0, 0, 1]},
      {"name": "Tail", "components": [{"type": "TestHeart", "Value": 7}]}
    ]
  }
})";

// The order of the entities matters to the tests. Swimmer names HUD, Crate and Boss, which come
// later in the file, so its references can only be filled once those entities exist. "Boss/Tail"
// goes through a template copy under its overridden name. Entries in "Waypoints" cover a root
// path, a path from the own entity and the empty path.
constexpr const char* kLevel = R"({
  "format": 1,
  "entities": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10]},
    {"name": "Swimmer", "tag": "Player", "position": [1, 2, 0], "rotation": [0, 0, 90], "scale": 2,
     "components": [
       {"type": "TestSwimmer", "MovementSpeed": 4, "Lives": 5, "CanDive": true, "Title": "Tide",
        "Size": [1.5, 2], "Offset": [0, 1, -5], "Tint": "#FF800080", "Mood": "angry",
        "Look": "sprites/swimmer.svg", "Camera": "Camera", "FirstHeart": "HUD/Hearts/Heart2",
        "Target": "Crate", "Waypoints": ["HUD", "./Fin", ""],
        "AllHearts": ["HUD/Hearts/Heart1", "HUD/Hearts/Heart2", "Boss/Tail"],
        "Speeds": [1, 2.5], "Bubble": "Shark"},
       {"type": "TestMarker", "enabled": false}
     ],
     "children": [{"name": "Fin", "position": [0, 1, 0], "active": false, "static": true}]},
    {"name": "HUD", "children": [
      {"name": "Hearts", "children": [
        {"name": "Heart1", "components": [{"type": "TestHeart", "Value": 1}]},
        {"name": "Heart2", "components": [{"type": "TestHeart", "Value": 2}]}
      ]}
    ]},
    {"name": "Crate", "components": [{"type": "TestCrate", "Health": 3}]},
    {"template": "Shark", "name": "Boss", "tag": "Boss", "position": [5, 0, 0]},
    {"name": "Spawner", "components": [{"type": "TestSpawner", "Prefab": "Shark", "Spots": [[10, 0, 0], [20, 0, 0]]}]}
  ]
})";

// Members are built in the order they are declared and destroyed in reverse. The source takes its
// root folder from `content`, so `content` has to stand first, and the engine, standing last, is
// gone before the source and the files.
struct SceneFileLoadTest : ::testing::Test {
    TempContent content;
    std::shared_ptr<engine::JsonSceneSource> source =
        std::make_shared<engine::JsonSceneSource>(content.Root(), TestRegistry());
    engine::Engine engine;

    // Only the level, its template and its sprite are written here. The build list also names
    // scenes/broken.json, which a test has to write itself before it loads "Broken".
    void SetUp() override {
        content.Write("templates/Shark.json", kSharkTemplate);
        content.Write("sprites/swimmer.svg", "<svg/>");
        content.Write("scenes/level.json", kLevel);
        engine.Scenes().SetSource(source);
        engine.Scenes().SetBuildList({{0, "Level", "scenes/level.json"}, {1, "Broken", "scenes/broken.json"}});
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Takes a path such as "HUD/Hearts/Heart2", from a root entity downwards. A missing entity
    // throws, which GoogleTest reports as a failure of the running test, so callers can use the
    // reference without a null check.
    engine::Entity& Find(std::string_view path) {
        engine::Entity* found = engine.Scenes().ActiveScene()->FindEntity(path);
        if (!found) throw std::runtime_error("no entity " + std::string(path));
        return *found;
    }
    // LoadScene accepts the request and the frame after it opens the scene, so the name is checked
    // only after Frame(). The function returns void because the ASSERT macros leave with a plain
    // return.
    void LoadLevel() {
        ASSERT_TRUE(engine.Scenes().LoadScene("Level"));
        Frame();
        ASSERT_EQ(engine.Scenes().ActiveSceneName(), "Level");
    }
};

TEST_F(SceneFileLoadTest, EntitiesGetTheirNamesTagsFlagsAndLocalPlacement) {
    LoadLevel();
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    std::vector<std::string> roots;
    for (engine::Entity* root : scene.RootEntities()) roots.push_back(root->Name());
    EXPECT_THAT(roots, ElementsAre("Camera", "Swimmer", "HUD", "Crate", "Boss", "Spawner")) << "file order";

    engine::Entity& swimmer = Find("Swimmer");
    EXPECT_EQ(swimmer.Tag(), "Player");
    EXPECT_EQ(Find("HUD").Tag(), "Untagged");
    EXPECT_EQ(swimmer.LocalPosition(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(swimmer.LocalScale(), engine::Vec3(2.0f));
    // Rotations are compared by the angle between them, with a small tolerance, since turning
    // degrees into a quaternion rounds and exact equality could fail.
    EXPECT_LT(engine::AngleBetween(swimmer.LocalRotation(), engine::EulerDegrees(0, 0, 90)), 0.01f);

    engine::Entity& fin = Find("Swimmer/Fin");
    EXPECT_EQ(fin.Parent(), &swimmer);
    EXPECT_EQ(fin.LocalPosition(), engine::Vec3(0, 1, 0)) << "placement in files is local to the parent";
    EXPECT_FALSE(fin.ActiveSelf());
    EXPECT_TRUE(fin.IsStatic());
    EXPECT_FALSE(swimmer.IsStatic());
    // Index 1 is TestMarker, the second entry in the entity's component list; the TestSwimmer
    // before it has no "enabled" setting.
    EXPECT_FALSE(swimmer.Components().at(1)->Enabled()) << "\"enabled\": false";
}

TEST_F(SceneFileLoadTest, PlainSettingsAreReadIntoTheComponent) {
    LoadLevel();
    auto* swimmer = Find("Swimmer").GetComponent<TestSwimmer>();
    ASSERT_NE(swimmer, nullptr);
    EXPECT_FLOAT_EQ(swimmer->MovementSpeed, 4.0f) << "a whole number fills a float";
    EXPECT_EQ(swimmer->Lives, 5);
    EXPECT_TRUE(swimmer->CanDive);
    EXPECT_EQ(swimmer->Title, "Tide");
    EXPECT_EQ(swimmer->Size, engine::Vec2(1.5f, 2.0f));
    EXPECT_EQ(swimmer->Offset, engine::Vec3(0, 1, -5));
    // The eight digits after "#" are taken as one hexadecimal number, the same one that Color::Hex
    // gets here.
    EXPECT_EQ(swimmer->Tint, engine::Color::Hex(0xFF800080));
    EXPECT_EQ(swimmer->mood, Mood::Angry);
    EXPECT_EQ(swimmer->Look.path, "sprites/swimmer.svg");
    EXPECT_THAT(swimmer->Speeds, ElementsAre(1.0f, 2.5f));
    // Bubble holds a template and not an entity of the scene, so its name is the "Shark" of the
    // template file. The assertion guards the dereference that follows.
    ASSERT_TRUE(swimmer->Bubble);
    EXPECT_EQ(swimmer->Bubble->Name(), "Shark");
    EXPECT_EQ(Find("Crate").GetComponent<TestCrate>()->Health, 3) << "a setting held by a base class";
}

TEST_F(SceneFileLoadTest, ReferencesPointAtTheEntitiesAndComponentsTheFileNames) {
    LoadLevel();
    auto* swimmer = Find("Swimmer").GetComponent<TestSwimmer>();
    EXPECT_EQ(swimmer->Camera.Get(), &Find("Camera"));
    EXPECT_TRUE(swimmer->cameraSetAtCreate) << "references are set before OnCreate";
    EXPECT_EQ(swimmer->FirstHeart.Get(), Find("HUD/Hearts/Heart2").GetComponent<TestHeart>());
    EXPECT_EQ(swimmer->Target.Get(), Find("Crate").GetComponent<TestCrate>()) << "found through its base class";
    ASSERT_EQ(swimmer->Waypoints.size(), 3u);
    EXPECT_EQ(swimmer->Waypoints[0].Get(), &Find("HUD"));
    EXPECT_EQ(swimmer->Waypoints[1].Get(), &Find("Swimmer/Fin")) << "a path from the component's own entity";
    EXPECT_EQ(swimmer->Waypoints[2].Get(), nullptr) << "\"\" is no entity";
    // A reference that found nothing is listed as -1, so a broken one shows up in the failure text
    // instead of being dereferenced. The expected 1 and 2 come from the HUD hearts, and 7 from the
    // Tail in the Shark template.
    std::vector<int> heartValues;
    for (const auto& heart : swimmer->AllHearts) heartValues.push_back(heart ? heart->Value : -1);
    EXPECT_THAT(heartValues, ElementsAre(1, 2, 7)) << "the last one sits inside a template copy";
}

TEST_F(SceneFileLoadTest, ATemplateCopyInTheSceneTakesItsOverridesAndPointsInsideItself) {
    LoadLevel();
    // The level overrides name, tag and position for this copy. Scale (1, 2, 1) and the half turn
    // about y are given only in the template.
    engine::Entity& boss = Find("Boss");
    EXPECT_EQ(boss.Tag(), "Boss");
    EXPECT_EQ(boss.LocalPosition(), engine::Vec3(5, 0, 0));
    EXPECT_EQ(boss.LocalScale(), engine::Vec3(1, 2, 1)) << "what is not overridden comes from the template";
    EXPECT_LT(engine::AngleBetween(boss.LocalRotation(), engine::EulerDegrees(0, 180, 0)), 0.01f);
    auto* jaw = boss.GetComponent<TestJaw>();
    ASSERT_NE(jaw, nullptr);
    EXPECT_EQ(jaw->Mouth.Get(), &Find("Boss/Mouth"));
    // The template says "Shark/Tail", yet the copy is called Boss. The reference follows the
    // copy's root and not the name, or it would find nothing here.
    EXPECT_EQ(jaw->Tail.Get(), Find("Boss/Tail").GetComponent<TestHeart>());
}

TEST_F(SceneFileLoadTest, CopiesPlacedByAComponentEachPointInsideThemselves) {
    LoadLevel();
    // Opening the level took the first frame; the spawned copies are expected only after this
    // second one.
    Frame();  // the spawner starts and places its copies
    auto* spawner = Find("Spawner").GetComponent<TestSpawner>();
    ASSERT_EQ(spawner->spawned.size(), 2u);
    const engine::Quat storedRotation = engine::EulerDegrees(0, 180, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Entity& copy = *spawner->spawned[i];
        // Without a parent, a copy's world position is its own placement, so it can be compared
        // directly with the spot: (10, 0, 0) for the first and (20, 0, 0) for the second.
        EXPECT_EQ(copy.Parent(), nullptr);
        EXPECT_EQ(copy.Name(), "Shark");
        EXPECT_EQ(copy.Tag(), "Enemy");
        EXPECT_EQ(copy.Position(), spawner->Spots[i]);
        EXPECT_LT(engine::AngleBetween(copy.Rotation(), storedRotation), 0.01f) << "the template's own rotation";
        auto* jaw = copy.GetComponent<TestJaw>();
        ASSERT_NE(jaw, nullptr);
        // Both copies are roots named "Shark", so a path from the scene could not tell them apart.
        // Looking up the child from the copy itself proves that the reference stays inside that
        // copy.
        EXPECT_EQ(jaw->Mouth.Get(), copy.FindChild("Mouth"));
        EXPECT_EQ(jaw->Tail.Get(), copy.FindChild("Tail")->GetComponent<TestHeart>());
        EXPECT_EQ(copy.FindChild("Tail")->GetComponent<TestHeart>()->Value, 7);
    }
    EXPECT_NE(spawner->spawned[0]->FindChild("Mouth"), spawner->spawned[1]->FindChild("Mouth"));
}

TEST_F(SceneFileLoadTest, AFailedLoadLeavesThePreviousSceneOpenAndBuildsNothing) {
    LoadLevel();
    Frame();  // the spawner places its copies
    // Counted after the spawner has run. Each Shark copy brings three entities, so a count taken
    // before that frame would be six lower than the one compared at the end, with no fault in the
    // failed load.
    const std::size_t entitiesBefore = engine.Scenes().ActiveScene()->EntityCount();
    // Everything is fine up to the last setting of the last entity.
    content.Write("scenes/broken.json", R"({"format": 1, "entities": [
        {"name": "Early", "components": [{"type": "TestHeart", "Value": 1}]},
        {"name": "Late", "components": [{"type": "TestSwimmer", "Lives": "many"}]}]})");
    // The capture starts before the load is requested, so that the message logged during the load
    // is in it.
    engine::LogCapture log;
    // The request is accepted because "Broken" is in the build list. The unusable content of its
    // file shows up only in the log and in what stays open.
    ASSERT_TRUE(engine.Scenes().LoadScene("Broken"));
    Frame();
    EXPECT_TRUE(log.Contains("field \"Lives\": expected a whole number, got \"many\""))
        << testing::PrintToString(log.Lines());
    ASSERT_EQ(engine.Scenes().OpenScenes().size(), 1u);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(engine.Scenes().ActiveScene()->EntityCount(), entitiesBefore);
    // Early is valid and stands before the faulty entity, so finding it would mean that building
    // had begun before the whole file was checked.
    EXPECT_EQ(engine.Scenes().ActiveScene()->FindEntity("Early"), nullptr);
}

TEST_F(SceneFileLoadTest, ABackgroundLoadReadsOnAWorkerAndOpensTheScene) {
    engine::LogCapture log;
    auto load = engine.Scenes().LoadSceneAsync("Level");
    ASSERT_TRUE(load);
    // Frames have to keep running, since the finished read is turned into an open scene during a
    // frame. The limit of 1000 rounds makes a load that hangs fail the assertion below instead of
    // blocking the test run.
    for (int i = 0; i < 1000 && !load->IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed()) << load->Error();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(Find("Swimmer").GetComponent<TestSwimmer>()->Camera.Get(), &Find("Camera"));

    // The file is valid JSON, but its component type is not registered. Unlike the frame-bound
    // load, a background load hands the reason to its caller through Error().
    content.Write("scenes/broken.json",
                  R"({"format": 1, "entities": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    auto failing = engine.Scenes().LoadSceneAsync("Broken");
    for (int i = 0; i < 1000 && !failing->IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_TRUE(failing->IsDone());
    EXPECT_TRUE(failing->Failed());
    EXPECT_THAT(failing->Error(), HasSubstr("entity \"A\", component Nope: unknown component type"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level");
}

// Calls Read() directly, so no scene is opened and the reports arrive straight from the reader.
TEST_F(SceneFileLoadTest, ReadReportsProgressFromZeroToOneWithoutGoingBack) {
    std::vector<float> reported;
    auto data = source->Read({0, "Level", "scenes/level.json"}, [&](float f) { reported.push_back(f); });
    ASSERT_TRUE(data);
    // Three reports are the least that show a step between start and end. The sorted check lets
    // equal values follow each other and rejects only a step back.
    ASSERT_GE(reported.size(), 3u);
    EXPECT_FLOAT_EQ(reported.front(), 0.0f);
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

TEST_F(SceneFileLoadTest, ScenesReadAtOnceOnSeveralThreadsShareOneCopyOfEachTemplate) {
    // Each thread writes to its own slot, and both vectors have their full size before the threads
    // start. Nothing is moved or shared between writers, so the results need no lock.
    std::vector<std::unique_ptr<engine::SceneData>> read(4);
    std::vector<std::string> errors(4);
    {
        // A std::jthread joins when it is destroyed, so the end of this block waits for all four
        // readers. The checks after it depend on that.
        std::vector<std::jthread> readers;
        for (std::size_t i = 0; i < read.size(); ++i)
            readers.emplace_back([&, i] {
                // An exception that leaves a thread's function ends the whole program, so its text
                // is kept and printed by the check on that slot.
                try {
                    read[i] = source->Read({0, "Level", "scenes/level.json"}, {});
                } catch (const std::exception& failure) {
                    errors[i] = failure.what();
                }
            });
    }
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(read[i]) << errors[i];
    // Two lookups give the same object, so Get() does not make a new template per call.
    EXPECT_EQ(source->Templates().Get("Shark"), source->Templates().Get("Shark"));

    // Each read builds a scene of its own.
    engine::Scene& scene = engine.Scenes().CreateScene("Copy");
    // The data is built by hand here and not through a load, so the test itself has to open and
    // close the build around it. References are checked only after EndBuild().
    engine.BeginBuild();
    read[3]->Build(scene);
    engine.EndBuild();
    EXPECT_EQ(scene.FindEntity("Swimmer")->GetComponent<TestSwimmer>()->Camera.Get(), scene.FindEntity("Camera"));
}

}  // namespace
