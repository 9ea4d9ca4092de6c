/*
 * Writes broken scene files into a temporary content folder, loads them and checks that each load
 * fails with a message that pins down the place and the cause. Cases() builds the table of inputs
 * and expected messages, and the first test walks it, giving every row its own folder and its own
 * JsonSceneSource. Expected messages carry a {dir} mark, because the folder's name is known only
 * once the folder exists; Replace() fills it in just before the comparison. Two further tests use
 * a TemplateLibrary directly, one for reading a template again after a failure and one for a
 * template that refers to itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneSource.h"
#include "engine/scene/JsonSceneSource.h"
#include "support/SceneFileSupport.h"

namespace {

using namespace scene_test;
using ::testing::HasSubstr;

// One row of the table, filled by position, so the order of the fields matters. The row owns its
// message and extra files but only points at the scene text, which must therefore outlive the
// table.
struct ErrorCase {
    // Passed to SCOPED_TRACE, so it is what identifies the row when a check in the shared loop
    // fails.
    const char* what;
    // The scene file's text; null leaves the file out.
    const char* scene;
    // The message, where {dir} stands for the content folder's name.
    std::string message;
    // Path under the content folder, then text, for each extra file a row needs. The default lets
    // a row stop after its message, as most do.
    std::vector<std::pair<std::string, std::string>> otherFiles = {};
};

// A scene whose one entity "A" (with a child "B") carries a swimmer with `settings`.
std::string SwimmerScene(const std::string& settings) {
    return R"({"format": 1, "entities": [
        {"name": "A", "components": [{"type": "TestHeart"}], "children": [
            {"name": "B", "components": [{"type": "TestSwimmer", )" +
           settings + R"(}]}]}]})";
}

// The fault sits on a child, so the message has to give the path inside the template, "Bad/Fin".
// Used both by a table row and by the test that reads the template again after a failure.
const std::string kBadTemplate =
    R"({"format": 1, "entity": {"name": "Bad", "children": [{"name": "Fin", "components": [{"type": "Nope"}]}]}})";
// Here the template is its own child, so building its tree would never end. Naming itself in a
// setting is a different matter and is allowed, as the last test shows.
const std::string kSelfCopyTemplate =
    R"({"format": 1, "entity": {"name": "Loop", "children": [{"template": "Loop"}]}})";

// The messages are put together from local strings, which is fine because each row keeps its own
// copy; the scene texts are not copied.
std::vector<ErrorCase> Cases() {
    // These texts are static because the rows keep only their c_str() pointers, which would dangle
    // once the function returned if the strings were plain locals. A new row built with
    // SwimmerScene needs the same.
    static const std::string unknownSetting = SwimmerScene(R"("RotationSpeed": 2)");
    static const std::string mistypedFloat = SwimmerScene(R"("MovementSpeed": "fast")");
    // A fraction must be refused, not cut down to 2. In the same way the 1 given to CanDive below
    // must not pass for true.
    static const std::string mistypedInt = SwimmerScene(R"("Lives": 2.5)");
    static const std::string mistypedBool = SwimmerScene(R"("CanDive": 1)");
    static const std::string badEnum = SwimmerScene(R"("Mood": "happy")");
    static const std::string badHex = SwimmerScene(R"("Tint": "#12345")");
    static const std::string badChannel = SwimmerScene(R"("Tint": [1, 0.5, 1.5, 1])");
    static const std::string shortVector = SwimmerScene(R"("Size": [1])");
    static const std::string noEntity = SwimmerScene(R"("Camera": "Nowhere")");
    // Two ways to write a path: "A/Missing" is followed from the top level, while "./Nope" in the
    // next text starts at the entity that carries the component, so its message speaks of "A/B".
    static const std::string noChild = SwimmerScene(R"("Camera": "A/Missing")");
    static const std::string noRelative = SwimmerScene(R"("Camera": "./Nope")");
    static const std::string notAPath = SwimmerScene(R"("Camera": 5)");
    // The path itself is good, as "A/B" exists; what fails is that the TestHeart is on "A". The
    // next text is the same kind of failure with a base class: "A" exists but has no Damageable
    // component.
    static const std::string noComponent = SwimmerScene(R"("FirstHeart": "A/B")");
    static const std::string noBase = SwimmerScene(R"("Target": "A")");
    // The first item resolves and the second does not, and items are counted from 0, so the
    // message says item 1.
    static const std::string badItem = SwimmerScene(R"("Waypoints": ["A", "Gone"])");
    static const std::string noTemplate = SwimmerScene(R"("Bubble": "Ghost")");
    // Counted from the templates folder this name leads to scenes/bad.json, a file that does exist
    // in this test. The refusal therefore has to come from the form of the name and not from a
    // failed search.
    static const std::string templateOutside = SwimmerScene(R"("Bubble": "../scenes/bad")");
    static const std::string badTemplate = SwimmerScene(R"("Bubble": "Bad")");
    static const std::string noAsset = SwimmerScene(R"("Look": "sprites/none.svg")");
    // The row also writes this file, so the file is there and its kind is the only thing wrong.
    // The text above names a file that is not written.
    static const std::string wrongAsset = SwimmerScene(R"("Look": "sprites/notes.txt")");
    static const std::string enabledNotBool = SwimmerScene(R"("enabled": "no")");
    // A double holds 1e39 but a float ends near 3.4e38, so the JSON parses and the failure has to
    // come from narrowing the value. The 1e999 further down is too large even for a double and
    // already fails in the parser, with a line and column instead of an entity and field.
    static const std::string hugeFloat = SwimmerScene(R"("MovementSpeed": 1e39)");
    static const std::string hugeVector = SwimmerScene(R"("Size": [0, -1e39])");
    // This channel is also above 1, but the expected message is the one about floats, so that
    // check has to come before the 0 to 1 range check.
    static const std::string hugeChannel = SwimmerScene(R"("Tint": [1e39, 0, 0])");
    // 4294967297 is 2^32 + 1, which would turn into a believable 1 if it were cut to 32 bits. The
    // next value, 2^64 - 1, does not fit a signed 64-bit integer either and would read as -1
    // there.
    static const std::string wrappingInt = SwimmerScene(R"("Lives": 4294967297)");
    static const std::string hugeUnsigned = SwimmerScene(R"("Lives": 18446744073709551615)");
    static const std::string assetOutside = SwimmerScene(R"("Look": "../../../../etc/passwd.svg")");
    // One step down and two up ends outside the content folder, although the path starts with an
    // ordinary folder. A check of the first part alone would miss it.
    static const std::string assetThroughParent = SwimmerScene(R"("Look": "sprites/../../a.svg")");
    static const std::string absoluteAsset = SwimmerScene(R"("Look": "/etc/a.svg")");
    static const std::string overflowingDouble = SwimmerScene(R"("MovementSpeed": 1e999)");
    static std::string tooDeep = [] {
        std::string entity = R"({"name": "Leaf"})";
        // Each turn adds two levels of nesting, an object and its "children" list. With the leaf's
        // one level and the two of the outer object and "entities" list, 60 turns give 1 + 120 + 2
        // = 123, past the limit of 100 that the message names.
        for (int level = 0; level < 60; ++level) entity = R"({"name": "N", "children": [)" + entity + "]}";
        return R"({"format": 1, "entities": [)" + entity + "]}";
    }();
    // The file name has to agree with the path the first test writes and reads.
    const std::string at = "{dir}/scenes/bad.json: ";
    // Ends just before the field's name, so each row that uses it goes on with the quoted setting
    // and the complaint.
    const std::string onB = at + "entity \"A/B\", component TestSwimmer, field ";
    // Messages are matched as substrings, so a row may stop early where the rest is long or not of
    // interest, as "expected a colour" does. A row that writes its scene in place needs no static
    // string, since a literal lives as long as the program.
    return {
        {"unknown component type", R"({"format": 1, "entities": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         at + "entity \"A\", component Nope: unknown component type"},
        {"setting on a class without settings",
         R"({"format": 1, "entities": [{"name": "A", "components": [{"type": "TestMarker", "Size": 1}]}]})",
         at + "entity \"A\", component TestMarker, field \"Size\": unknown setting (TestMarker has no settings)"},
        {"component without a type", R"({"format": 1, "entities": [{"name": "A", "components": [{"Value": 1}]}]})",
         at + "entity \"A\", component #0, field \"type\": missing"},
        {"unknown setting", unknownSetting.c_str(),
         onB + "\"RotationSpeed\": unknown setting (TestSwimmer has MovementSpeed, Lives, CanDive"},
        {"string for a float", mistypedFloat.c_str(), onB + "\"MovementSpeed\": expected a number, got \"fast\""},
        {"fraction for an int", mistypedInt.c_str(), onB + "\"Lives\": expected a whole number, got 2.5"},
        {"number for a bool", mistypedBool.c_str(), onB + "\"CanDive\": expected true or false, got 1"},
        {"unknown enum name", badEnum.c_str(),
         onB + "\"Mood\": expected one of \"calm\", \"angry\" or \"sleepy\", got \"happy\""},
        {"short hex colour", badHex.c_str(), onB + "\"Tint\": expected a colour"},
        {"colour channel above 1", badChannel.c_str(), onB + "\"Tint\": colour channel 1.5 is outside 0 to 1"},
        {"vector of the wrong size", shortVector.c_str(), onB + "\"Size\": expected [x, y], got [1]"},
        {"no such top-level entity", noEntity.c_str(),
         onB + "\"Camera\": no entity \"Nowhere\": nothing at the top level is called \"Nowhere\""},
        {"no such child", noChild.c_str(),
         onB + "\"Camera\": no entity \"A/Missing\": \"A\" has no child called \"Missing\""},
        {"no such relative child", noRelative.c_str(),
         onB + "\"Camera\": no entity \"./Nope\": \"A/B\" has no child called \"Nope\""},
        {"number for a path", notAPath.c_str(), onB + "\"Camera\": expected an entity path"},
        {"entity without the component", noComponent.c_str(),
         onB + "\"FirstHeart\": entity \"A/B\" has no TestHeart component"},
        {"entity without a component of the base class", noBase.c_str(),
         onB + "\"Target\": entity \"A\" has no scene_test::Damageable component"},
        {"dangling list item", badItem.c_str(), onB + "\"Waypoints\": item 1: no entity \"Gone\""},
        {"missing template in a setting", noTemplate.c_str(),
         onB + "\"Bubble\": no template \"Ghost\" (no file {dir}/templates/Ghost.json)"},
        {"bad template in a setting",
         badTemplate.c_str(),
         "{dir}/templates/Bad.json: entity \"Bad/Fin\", component Nope: unknown component type (no class is registered "
         "under this name) (needed by " +
             onB + "\"Bubble\")",
         {{"templates/Bad.json", kBadTemplate}}},
        {"missing asset file", noAsset.c_str(), onB + "\"Look\": no file \"sprites/none.svg\" in the content folder"},
        {"asset of the wrong kind",
         wrongAsset.c_str(),
         onB + "\"Look\": \"sprites/notes.txt\" is not a sprite file (expected \".svg\" or \".png\")",
         {{"sprites/notes.txt", "hello"}}},
        {"enabled that is not a bool", enabledNotBool.c_str(), onB + "\"enabled\": expected true or false, got \"no\""},
        // Numbers and paths no file of ours holds, each of which once crashed a loader or the game.
        {"float setting past a float", hugeFloat.c_str(), onB + "\"MovementSpeed\": 1e+39 is too large for a float"},
        {"vector setting past a float", hugeVector.c_str(), onB + "\"Size\": -1e+39 is too large for a float"},
        {"colour channel past a float", hugeChannel.c_str(), onB + "\"Tint\": 1e+39 is too large for a float"},
        {"int setting that wraps in 32 bits", wrappingInt.c_str(),
         onB + "\"Lives\": expected a whole number that fits an int, got 4294967297"},
        {"int setting past an int64", hugeUnsigned.c_str(),
         onB + "\"Lives\": expected a whole number that fits an int, got 18446744073709551615"},
        {"asset path climbing out of the content folder", assetOutside.c_str(),
         onB + "\"Look\": \"../../../../etc/passwd.svg\" must stay inside the content folder (no empty, \".\" or "
               "\"..\" part)"},
        {"asset path climbing out through a folder", assetThroughParent.c_str(),
         onB + "\"Look\": \"sprites/../../a.svg\" must stay inside the content folder"},
        {"absolute asset path", absoluteAsset.c_str(),
         onB + "\"Look\": \"/etc/a.svg\" must be a path inside the content folder, written with '/'"},
        {"number past a double's range", overflowingDouble.c_str(),
         at + "not valid JSON at line 3, column 83: number overflow parsing '1e999'"},
        {"position past a float", R"({"format": 1, "entities": [{"name": "A", "position": [1e39, 0, 0]}]})",
         at + "entity \"A\", field \"position\": 1e+39 is too large for a float"},
        {"rotation angle past a float", R"({"format": 1, "entities": [{"name": "A", "rotation": [0, 0, 9e40]}]})",
         at + "entity \"A\", field \"rotation\": 9e+40 is too large for a float"},
        {"rotation quaternion too large to normalize",
         R"({"format": 1, "entities": [{"name": "A", "rotation": {"x": 3e38, "y": 3e38, "z": 0, "w": 0}}]})",
         at + "entity \"A\", field \"rotation\": a rotation quaternion's parts are too large"},
        {"scale past a float", R"({"format": 1, "entities": [{"name": "A", "scale": 1e39}]})",
         at + "entity \"A\", field \"scale\": 1e+39 is too large for a float"},
        {"format that wraps to 1 in 32 bits", R"({"format": 4294967297, "entities": []})",
         at + "field \"format\": unknown format version 4294967297 (this build reads format 1)"},
        {"nesting too deep to walk", tooDeep.c_str(), at + "not valid JSON: nested deeper than 100 levels"},
        {"missing template copy", R"({"format": 1, "entities": [{"name": "A", "children": [{"template": "Ghost"}]}]})",
         at + "entity \"A/#0\", field \"template\": no template \"Ghost\" (no file {dir}/templates/Ghost.json)"},
        // The name is no file that was looked for: it is refused before any.
        {"template copy named out of the templates folder",
         R"({"format": 1, "entities": [{"name": "A", "children": [{"template": "../scenes/bad"}]}]})",
         at + "entity \"A/#0\", field \"template\": the template name \"../scenes/bad\" is not a path inside the "
              "templates folder"},
        {"template setting named out of the templates folder", templateOutside.c_str(),
         onB + "\"Bubble\": the template name \"../scenes/bad\" is not a path inside the templates folder"},
        {"template copy with components", R"({"format": 1, "entities": [{"template": "Loop", "components": []}]})",
         at + "entity \"#0\" (a template copy): unknown key \"components\""},
        {"template containing a copy of itself",
         R"({"format": 1, "entities": [{"template": "Loop"}]})",
         "{dir}/templates/Loop.json: entity \"Loop/#0\", field \"template\": template \"Loop\" contains a copy of "
         "itself",
         {{"templates/Loop.json", kSelfCopyTemplate}}},
        {"missing scene file", nullptr, at + "no such file"},
        {"malformed scene file", "{\"format\": 1,\n  \"entities\": [\n    {\"name\": \"A\",}\n  ]\n}",
         at + "not valid JSON at line 3, column 18: syntax error"},
        {"top level not an object", "[1, 2]", at + "expected a JSON object at the top, got [1,2]"},
        {"unknown format version", R"({"format": 2, "entities": []})",
         at + "field \"format\": unknown format version 2 (this build reads format 1)"},
        {"no format version", R"({"entities": []})", at + "field \"format\": missing"},
        {"no entity list", R"({"format": 1})", at + "field \"entities\": missing"},
        {"unknown top-level key", R"({"format": 1, "entities": [], "entites": []})", at + "unknown key \"entites\""},
        {"duplicate sibling names",
         R"({"format": 1, "entities": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
         at + "entity \"A/B\", field \"name\": another entity under the same parent is also called \"B\""},
        {"duplicate top-level names", R"({"format": 1, "entities": [{"name": "A"}, {"name": "A"}]})",
         at + "entity \"A\", field \"name\": another entity at the top level is also called \"A\""},
        {"template copy named like a sibling",
         R"({"format": 1, "entities": [{"name": "Boss"}, {"template": "Boss"}]})",
         at + "entity \"Boss\", field \"name\": another entity at the top level is also called \"Boss\"",
         {{"templates/Boss.json", R"({"format": 1, "entity": {"name": "Boss"}})"}}},
        {"entity without a name", R"({"format": 1, "entities": [{"name": "A"}, {"tag": "Player"}]})",
         at + "entity \"#1\", field \"name\": missing"},
        {"name with a slash", R"({"format": 1, "entities": [{"name": "A/B"}]})",
         at + "entity \"#0\", field \"name\": \"A/B\" cannot name an entity"},
        {"unknown entity key", R"({"format": 1, "entities": [{"name": "A", "colour": "red"}]})",
         at + "entity \"A\": unknown key \"colour\""},
        {"bad position", R"({"format": 1, "entities": [{"name": "A", "position": [1, 2]}]})",
         at + "entity \"A\", field \"position\": expected [x, y, z], got [1,2]"},
        {"bad rotation", R"({"format": 1, "entities": [{"name": "A", "rotation": {"x": 0, "y": 0, "z": 0}}]})",
         at + "entity \"A\", field \"rotation\": expected [x, y, z] in degrees or a quaternion"},
        {"empty tag", R"({"format": 1, "entities": [{"name": "A", "tag": ""}]})",
         at + "entity \"A\", field \"tag\": a tag cannot be empty"},
        {"children not a list", R"({"format": 1, "entities": [{"name": "A", "children": {"name": "B"}}]})",
         at + "entity \"A\", field \"children\": expected a list of entities, got {\"name\":\"B\"}"},
    };
}

// Puts `to` in place of every `from` and works on its own copy of the text. One message can hold
// the mark twice: the missing template row names both the scene file and the template file. `from`
// must not be empty, as an empty string is found at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the text just put in, so a `to` that contains `from` is not
    // replaced again. For "{dir}/a {dir}/b" with "x", the first hit is at 0, the search resumes at
    // 1, finds the second at 4 and ends with "x/a x/b".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// All rows share this one test. A wrong message or a load that succeeds is recorded without
// stopping the loop, so one run reports every such row.
TEST(SceneFileErrorTest, EachProblemFailsTheLoadWithAMessageNamingFileEntityComponentAndField) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempContent content;
        // A null scene writes nothing, so the read below meets a missing file. An empty string
        // would still write a file and test something else.
        if (c.scene) content.Write("scenes/bad.json", c.scene);
        for (const auto& [file, text] : c.otherFiles) content.Write(file, text);
        // Made anew for each row, after its files are written, so no template read for an earlier
        // row can be reused here.
        const engine::JsonSceneSource source(content.Root(), TestRegistry());
        // Just the folder's last part, so the expected text does not depend on where the temporary
        // folder lies. The substring match skips whatever the real message has in front of it.
        const std::string dir = content.Root().filename().string();
        try {
            source.Read({0, "Bad", "scenes/bad.json"}, {});
            // Reached only when Read returns normally; without it a broken file that loads would
            // pass unnoticed.
            ADD_FAILURE() << "the load did not fail";
        } catch (const engine::SceneLoadError& failure) {
            // Only SceneLoadError is caught. Any other exception leaves the loop and fails the
            // whole test, and the rows after it do not run.
            EXPECT_THAT(failure.what(), HasSubstr(Replace(c.message, "{dir}", dir)));
        }
    }
}

// Both reads must go through the same library: a second one would have nothing kept from the first
// and so would prove nothing.
TEST(SceneFileErrorTest, ABadTemplateIsNotKeptSoAFixedFileLoadsLater) {
    TempContent content;
    content.Write("templates/Bad.json", kBadTemplate);
    engine::TemplateLibrary library(content.Root(), TestRegistry());
    EXPECT_THROW(library.Get("Bad"), engine::SceneLoadError);
    content.Write("templates/Bad.json", R"({"format": 1, "entity": {"name": "Bad"}})");
    // The broken text names its root "Bad" too, so the name alone does not tell the two apart.
    // What counts is that Get now returns instead of throwing again.
    EXPECT_EQ(library.Get("Bad")->Name(), "Bad");
}

// A setting refers to a template without placing a copy in the tree, so a spawner can name its own
// template without nesting forever.
TEST(SceneFileErrorTest, ATemplateMayNameItselfInASetting) {
    TempContent content;
    content.Write("templates/Spawner.json", R"({"format": 1, "entity": {"name": "Spawner",
        "components": [{"type": "TestSpawner", "Prefab": "Spawner"}]}})");
    engine::TemplateLibrary library(content.Root(), TestRegistry());
    auto spawner = library.Find("Spawner");
    // Stops the test here on null, because the lines below go through the pointer.
    ASSERT_TRUE(spawner);
    // One entity means that the Prefab setting was not unfolded into a child.
    ASSERT_EQ(spawner->Tree().Entities().size(), 1u);

    std::vector<std::string> unused;
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
    engine::Entity& copy = spawner->Build(scene, nullptr);
    // Compares addresses, not contents: the copy's setting must lead to the very template the
    // library returned, not to a second one read from the same file.
    EXPECT_EQ(copy.GetComponent<TestSpawner>()->Prefab.get(), spawner.get());
}

}  // namespace
