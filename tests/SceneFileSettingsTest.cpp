/*
 * Feeds small JSON scenes through the reader and checks which spellings of a setting are accepted
 * and what they become in the component. The fixture's Build() writes the text to a file, reads it
 * with the registry it is given, builds the data into a new scene and returns one entity from it.
 * The first two tests vary the text; the others look at the registry, at several names for one
 * class and at what a registered type knows of its bases and fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/scene/JsonSceneSource.h"
#include "support/SceneFileSupport.h"

namespace {

using namespace scene_test;

// Reads a one-file scene, builds it into a scene made in code and hands back the entity at `path`.
struct SceneFileSettingsTest : ::testing::Test {
    TempContent content;
    engine::Engine engine;

    // Each build gets a scene of its own, so that top-level names do not meet.
    engine::Entity& Build(const std::string& sceneText, const engine::ComponentRegistry& registry,
                          std::string_view path) {
        // The same file is overwritten on every call and read by a source made for that call, so
        // each test can bring its own registry. Source and data end with the call; the returned
        // entity belongs to a scene held by the engine and stays usable.
        content.Write("scenes/s.json", sceneText);
        const engine::JsonSceneSource source(content.Root(), registry);
        auto data = source.Read({0, "S", "scenes/s.json"}, {});
        // Scenes made by earlier calls stay open, so the number of open scenes grows with each
        // call and gives each new scene a different name.
        engine::Scene& scene = engine.Scenes().CreateScene("S" + std::to_string(engine.Scenes().OpenScenes().size()));
        engine.BeginBuild();
        data->Build(scene);
        engine.EndBuild();
        engine::Entity* found = scene.FindEntity(path);
        if (!found) throw std::runtime_error("no entity " + std::string(path));
        return *found;
    }
};

TEST_F(SceneFileSettingsTest, EachSpellingASceneFileMayUseFillsTheMember) {
    // `settings` is a piece of JSON, pasted into the TestSwimmer object. `holds` gets the finished
    // component and the entity that carries it, which the cases with relative paths need for
    // comparison.
    struct Case {
        const char* settings;
        std::function<bool(const TestSwimmer&, engine::Entity& self)> holds;
    };
    using engine::Color;
    const std::vector<Case> cases{
        {R"("MovementSpeed": -2.5)", [](const TestSwimmer& s, auto&) { return s.MovementSpeed == -2.5f; }},
        {R"("Lives": -3)", [](const TestSwimmer& s, auto&) { return s.Lives == -3; }},
        {R"("Tint": [1, 0, 0])",
         [](const TestSwimmer& s, auto&) {
             // Three numbers leave out alpha, which then becomes 1.
             return s.Tint == Color{1, 0, 0, 1};
         }},
        {R"("Tint": [0, 0.5, 1, 0.25])",
         [](const TestSwimmer& s, auto&) {
             // The fourth number is alpha, and all four are fractions from 0 to 1.
             return s.Tint == Color{0, 0.5f, 1, 0.25f};
         }},
        {R"("Tint": "#00ff00")",
         [](const TestSwimmer& s, auto&) {
             // Six hexadecimal digits mean full alpha too, and lower-case letters are accepted.
             return s.Tint == Color{0, 1, 0, 1};
         }},
        {R"("Tint": "#0000FF33")", [](const TestSwimmer& s, auto&) { return s.Tint == Color::Hex(0x0000FF33); }},
        {R"("Look": null)", [](const TestSwimmer& s, auto&) { return s.Look.Empty(); }},
        {R"("Look": "")", [](const TestSwimmer& s, auto&) { return s.Look.Empty(); }},
        {R"("Look": "sprites/Fish.PNG")",
         [](const TestSwimmer& s, auto&) { return s.Look.path == "sprites/Fish.PNG"; }},
        {R"("Bubble": null)", [](const TestSwimmer& s, auto&) { return s.Bubble == nullptr; }},
        {R"("Camera": null)", [](const TestSwimmer& s, auto&) { return !s.Camera; }},
        {R"("Camera": ".")", [](const TestSwimmer& s, engine::Entity& self) { return s.Camera == &self; }},
        {R"("Camera": "./")", [](const TestSwimmer& s, engine::Entity& self) { return s.Camera == &self; }},
        {R"("Camera": "./Sub/Deep")",
         [](const TestSwimmer& s, engine::Entity& self) {
             // "./Sub/Deep" is followed step by step from B, the entity holding the component:
             // first its child Sub, then Sub's child Deep.
             return s.Camera == self.FindChild("Sub")->FindChild("Deep");
         }},
        {R"("FirstHeart": "A")",
         [](const TestSwimmer& s, engine::Entity& self) {
             // "A" has no leading dot, so it is looked up from the scene's top level and finds B's
             // parent. The path names an entity; the type of the member then picks the TestHeart
             // on it.
             return s.FirstHeart == self.Parent()->GetComponent<TestHeart>();
         }},
        {R"("Waypoints": [])", [](const TestSwimmer& s, auto&) { return s.Waypoints.empty(); }},
        {R"("Speeds": [3, -1.5, 0])",
         [](const TestSwimmer& s, auto&) {
             return s.Speeds == std::vector<float>{3.0f, -1.5f, 0.0f};
         }},
    };
    // Written before the loop so that the path in the table names a real file when it is read. The
    // capital letters must come back unchanged.
    content.Write("sprites/Fish.PNG", "png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The scene is A with a TestHeart, below it B with the TestSwimmer under test, then Sub
        // and Deep. This gives the cases one target above the component's entity and two below it.
        const std::string text = R"({"format": 1, "entities": [{"name": "A", "components": [{"type": "TestHeart"}],
            "children": [{"name": "B", "components": [{"type": "TestSwimmer", )" +
                                 std::string(c.settings) +
                                 R"(}], "children": [{"name": "Sub", "children": [{"name": "Deep"}]}]}]}]})";
        engine::Entity& self = Build(text, TestRegistry(), "A/B");
        EXPECT_TRUE(c.holds(*self.GetComponent<TestSwimmer>(), self));
    }
}

TEST_F(SceneFileSettingsTest, RotationMayBeAQuaternionAndScaleOneNumber) {
    // The quaternion (0, 0, 1, 1) has length √2. Scaled to length 1 it is about (0, 0, 0.707,
    // 0.707), a turn of 90 degrees about z, which is the expected rotation.
    engine::Entity& e = Build(R"({"format": 1, "entities": [
        {"name": "E", "rotation": {"x": 0, "y": 0, "z": 1, "w": 1}, "scale": 0.5}]})",
                              TestRegistry(), "E");
    EXPECT_LT(engine::AngleBetween(e.LocalRotation(), engine::EulerDegrees(0, 0, 90)), 0.01f) << "normalised";
    EXPECT_EQ(e.LocalScale(), engine::Vec3(0.5f));
}

TEST_F(SceneFileSettingsTest, AnOldNameRegisteredBesideTheNewOneMakesTheSameClass) {
    // A registry of its own keeps these extra names out of the one the other tests share.
    engine::ComponentRegistry registry;
    const engine::ComponentType& current = registry.Register<TestHeart>("Heart");
    registry.Register<TestHeart>("HeartDisplay");
    EXPECT_EQ(&registry.Register<TestHeart>("Heart"), &current) << "registering again changes nothing";
    // Both names lead to the class, but the way back from class to name gives "Heart", the one
    // registered first.
    EXPECT_EQ(registry.NameOf(typeid(TestHeart)), "Heart");

    engine::Entity& e = Build(R"({"format": 1, "entities": [
        {"name": "E", "components": [{"type": "HeartDisplay", "Value": 4}, {"type": "Heart", "Value": 5}]}]})",
                              registry, "E");
    // One component was written under each name, and both are found as TestHeart in file order,
    // which the values 4 and 5 show.
    const auto hearts = e.GetComponents<TestHeart>();
    ASSERT_EQ(hearts.size(), 2u);
    EXPECT_EQ(hearts[0]->Value, 4);
    EXPECT_EQ(hearts[1]->Value, 5);
}

TEST_F(SceneFileSettingsTest, ARegisteredTypeKnowsWhichClassesItIs) {
    const engine::ComponentType& crate = *TestRegistry().Find("TestCrate");
    const engine::ComponentType& heart = *TestRegistry().Find("TestHeart");
    // The heart is asked as well, so that a "no" is also checked when it is given a second time.
    for (int asked = 0; asked < 2; ++asked) {  // the second answer comes from the cache
        EXPECT_TRUE(crate.CastsTo<Damageable>());
        EXPECT_TRUE(crate.CastsTo<engine::Component>());
        EXPECT_FALSE(heart.CastsTo<Damageable>());
    }
    std::vector<std::string> names;
    for (const auto& field : TestRegistry().Find("TestJaw")->Fields()) names.push_back(field.name);
    EXPECT_THAT(names, ::testing::ElementsAre("Mouth", "Tail")) << "in the order Settings() declares them";
    EXPECT_TRUE(TestRegistry().Find("TestMarker")->Fields().empty());
    // An unknown name gives null and not an error, so the lookups by name above depend on those
    // types being registered.
    EXPECT_EQ(TestRegistry().Find("Nope"), nullptr);
}

}  // namespace
