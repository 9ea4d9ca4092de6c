/*
 * Tests how controller JSON becomes AnimationControllerData and how the library shares the result.
 * The loader tests pass text straight to the parser and check the exact error for each broken
 * field, the indices that names resolve to, and the stored key values. The library tests write
 * files to a temporary folder to show that a file is read once, whether it loads or is rejected,
 * until Clear. The last test loads the shipped controllers and checks the parameters the game sets
 * by name.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/anim/AnimationControllerLoader.h"
#include "support/AnimationProbes.h"
#include "tests/support/ShippedContent.h"

namespace {

using json = nlohmann::json;
using Data = engine::AnimationControllerData;

// A valid controller; each bad case below breaks one field of it.
json ValidController() {
    // Parsed anew on every call, so a case can edit its document without touching the next one.
    // The content is chosen to give the cases something to break: a bool and a trigger, a clip
    // that loops and one that ends, and a track with two keys.
    return json::parse(R"({
      "format": 1,
      "parameters": [{"name": "active", "type": "bool"}, {"name": "next", "type": "trigger"}],
      "defaultState": "Closed",
      "states": [{"name": "Closed", "clip": "closed"}, {"name": "Open", "clip": "open", "next": "Closed"}],
      "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"bool": "active", "equals": true}], "exitTime": 0.5}],
      "clips": {
        "closed": {"duration": 1, "loop": true},
        "open": {"duration": 0.5, "tracks": [
          {"path": "Panel/Title", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [1, 2, 3]}]}
        ], "events": [{"t": 0.5, "call": "Opened"}]}
      }
    })");
}

// One broken document and the start of the error it must give. The edit is made in place on a
// fresh valid controller.
struct BadFile {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;  // after "animations/test.json: "
};

// Paths and indices here depend on ValidController: states[0] is Closed with the looping clip,
// states[1] is Open, parameters[1] is the trigger. Reordering it means revisiting these rows.
// Number limits come in pairs: 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, while 1000 and 1e5 fit a float and fail the loader's own ceilings instead.
const BadFile kBadFiles[] = {
    {"unknown parameter in a condition", [](json& d) { d["transitions"][0]["conditions"][0]["bool"] = "activ"; },
     "transitions[0].conditions[0].bool: unknown parameter \"activ\""},
    {"trigger tested as a bool", [](json& d) { d["transitions"][0]["conditions"][0]["bool"] = "next"; },
     "transitions[0].conditions[0].bool: parameter \"next\" is a trigger, not a bool"},
    {"unknown state in a transition", [](json& d) { d["transitions"][0]["to"] = "Opne"; },
     "transitions[0].to: unknown state \"Opne\""},
    {"unknown from state", [](json& d) { d["transitions"][0]["from"] = "Anywhere"; },
     "transitions[0].from: unknown state \"Anywhere\""},
    {"unknown default state", [](json& d) { d["defaultState"] = "Shut"; }, "defaultState: unknown state \"Shut\""},
    {"unknown next state", [](json& d) { d["states"][1]["next"] = "Gone"; }, "states[1].next: unknown state \"Gone\""},
    {"unknown clip", [](json& d) { d["states"][0]["clip"] = "shut"; }, "states[0].clip: unknown clip \"shut\""},
    {"bad value type", [](json& d) { d["clips"]["open"]["tracks"][0]["keys"][1]["v"] = "up"; },
     "clips.open.tracks[0].keys[1].v: expected [x, y, z], got \"up\""},
    {"bad active value",
     [](json& d) {
         // Replaces the whole track, because the property and its key values must change together.
         // The new track has no path, which is allowed, so the error must be about the value: the
         // number 1 is not taken for true.
         d["clips"]["open"]["tracks"][0] = json::parse(R"({"property": "active", "keys": [{"t": 0, "v": 1}]})");
     },
     "clips.open.tracks[0].keys[0].v: expected true or false, got 1"},
    {"keyframes out of order",
     [](json& d) {
         // Both times stay within the 0.5 s clip, so it is the order check that rejects the keys
         // and not the range check.
         d["clips"]["open"]["tracks"][0]["keys"][0]["t"] = 0.4;
         d["clips"]["open"]["tracks"][0]["keys"][1]["t"] = 0.2;
     },
     "clips.open.tracks[0].keys[1].t: keys out of order: 0.2 comes after 0.4"},
    {"key past the clip's end", [](json& d) { d["clips"]["open"]["tracks"][0]["keys"][1]["t"] = 0.75; },
     "clips.open.tracks[0].keys[1].t: 0.75 is outside the clip (0 to 0.5 s)"},
    {"unknown property", [](json& d) { d["clips"]["open"]["tracks"][0]["property"] = "opacity"; },
     "clips.open.tracks[0].property: unknown property \"opacity\""},
    {"track without keys", [](json& d) { d["clips"]["open"]["tracks"][0]["keys"] = json::array(); },
     "clips.open.tracks[0].keys: a track needs at least one key"},
    {"bad path", [](json& d) { d["clips"]["open"]["tracks"][0]["path"] = "Panel//Title"; },
     "clips.open.tracks[0].path: bad path \"Panel//Title\""},
    {"misspelt field", [](json& d) { d["transitions"][0]["exittime"] = 0.5; },
     "transitions[0].exittime: unknown field"},
    {"exit time past the clip", [](json& d) { d["transitions"][0]["exitTime"] = 1.5; },
     "transitions[0].exitTime: a fraction of the clip from 0 to 1"},
    {"negative state speed", [](json& d) { d["states"][0]["speed"] = -1; }, "states[0].speed: must be from 0 to 100"},
    {"state speed past a float", [](json& d) { d["states"][0]["speed"] = 1e39; },
     "states[0].speed: 1e+39 is too large for a float"},
    {"state speed past the ceiling", [](json& d) { d["states"][0]["speed"] = 1000; },
     "states[0].speed: must be from 0 to 100"},
    {"clip duration past a float", [](json& d) { d["clips"]["closed"]["duration"] = 1e39; },
     "clips.closed.duration: 1e+39 is too large for a float"},
    {"clip duration past the ceiling", [](json& d) { d["clips"]["closed"]["duration"] = 1e5; },
     "clips.closed.duration: must be above 0 and at most 3600 seconds"},
    {"key value past a float", [](json& d) { d["clips"]["open"]["tracks"][0]["keys"][1]["v"][2] = -1e39; },
     "clips.open.tracks[0].keys[1].v[2]: -1e+39 is too large for a float"},
    {"sprite outside the content folder",
     [](json& d) {
         // The parser is given only text and a file name, so this rule is decided from the written
         // path, without looking for the file on disk.
         d["clips"]["open"]["tracks"][0] =
             json::parse(R"({"property": "sprite", "keys": [{"t": 0, "v": "../../../../etc/passwd"}]})");
     },
     "clips.open.tracks[0].keys[0].v: \"../../../../etc/passwd\" must stay inside the content folder (no empty, "
     "\".\" or \"..\" part)"},
    {"absolute sprite path",
     [](json& d) {
         // This path has no ".." part. It is refused for its leading slash, with a message of its
         // own.
         d["clips"]["open"]["tracks"][0] =
             json::parse(R"({"property": "sprite", "keys": [{"t": 0, "v": "/etc/a.svg"}]})");
     },
     "clips.open.tracks[0].keys[0].v: \"/etc/a.svg\" must be a path inside the content folder, written with '/'"},
    {"next after a loop", [](json& d) { d["states"][0]["next"] = "Open"; },
     "states[0].next: clip \"closed\" loops, so it never ends"},
    {"clip without length", [](json& d) { d["clips"]["closed"]["duration"] = 0; },
     "clips.closed.duration: must be above 0 and at most 3600 seconds"},
    {"duplicate state", [](json& d) { d["states"][1]["name"] = "Closed"; },
     "states[1].name: \"Closed\" is already a state"},
    {"duplicate parameter", [](json& d) { d["parameters"][1]["name"] = "active"; },
     "parameters[1].name: \"active\" is already a parameter"},
    {"unknown parameter type", [](json& d) { d["parameters"][0]["type"] = "int"; },
     "parameters[0].type: expected \"bool\", \"trigger\" or \"float\", got \"int\""},
    {"two tests in one condition", [](json& d) { d["transitions"][0]["conditions"][0]["trigger"] = "next"; },
     "transitions[0].conditions[0]: give exactly one of"},
    {"no states", [](json& d) { d["states"] = json::array(); }, "states: a controller needs at least one state"},
    {"missing format", [](json& d) { d.erase("format"); }, "format: missing"},
    {"unknown format", [](json& d) { d["format"] = 2; }, "format: unsupported version 2"},
    {"format that wraps to 1 in 32 bits", [](json& d) { d["format"] = 4294967297; },
     "format: unsupported version 4294967297 (this game reads 1)"},
};

TEST(AnimationLoaderTest, RejectedFilesNameTheFileAndTheField) {
    for (const BadFile& bad : kBadFiles) {
        json document = ValidController();
        bad.breakIt(document);
        // Goes through text again, so the case covers the parser as well as the checks on the
        // parsed fields.
        const auto result = engine::ParseAnimationController(document.dump(), "animations/test.json");
        EXPECT_EQ(result.data, nullptr) << bad.what;
        const std::string expected = std::string("animations/test.json: ") + bad.message;
        // Compares only the beginning, so a row may leave out the end of a long message. An error
        // shorter than expected gives a shorter piece and fails the comparison.
        EXPECT_EQ(result.error.substr(0, expected.size()), expected) << bad.what;
    }
}

TEST(AnimationLoaderTest, TheUnbrokenControllerLoadsWithItsReferencesResolved) {
    const auto result = engine::ParseAnimationController(ValidController().dump(), "animations/test.json");
    ASSERT_NE(result.data, nullptr) << result.error;
    const Data& data = *result.data;
    EXPECT_EQ(data.file, "animations/test.json");
    // Names in the file become indices during loading. The tests look the expected index up by
    // name, so they do not depend on the order in which the loader stores things.
    EXPECT_EQ(data.defaultState, data.FindState("Closed"));
    EXPECT_EQ(data.states[1].next, data.FindState("Closed"));
    const auto& transition = data.transitions.at(0);
    EXPECT_EQ(transition.from, data.FindState("Closed"));
    EXPECT_EQ(transition.to, data.FindState("Open"));
    EXPECT_EQ(transition.conditions.at(0).parameter, data.FindParameter("active"));
    EXPECT_EQ(transition.exitTime, 0.5f);
    // The state holds a signed index into the clips. The name is checked instead of the index,
    // because the clips are keyed by name in the file and have no position of their own there.
    EXPECT_EQ(data.clips.at(static_cast<std::size_t>(data.states[1].clip)).name, "open");
}

TEST(AnimationLoaderTest, MalformedJsonIsRejectedWithThePlaceOfTheFault) {
    // The fault is the second comma, the 14th character of the line, and the error must point
    // there rather than at the start of the text.
    const auto result = engine::ParseAnimationController("{\"format\": 1,, }", "animations/broken.json");
    EXPECT_EQ(result.data, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // error begins with the file name and the reason.
    EXPECT_EQ(result.error.rfind("animations/broken.json: not valid JSON", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("line 1, column 14"), std::string::npos) << result.error;
}

TEST(AnimationLoaderTest, TextThatNoLoaderCouldHoldIsRejectedWithoutALibraryException) {
    // Two hundred nested arrays, well past the limit of 100 levels named in the expected error.
    // The same text is used twice, once inside quotes and once as real nesting.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The number 1e999 is valid JSON syntax but too large for a double, and column 43 is where it
    // begins. In the last case the parser reads "tr" as the start of the word true and gives up at
    // the "a", which is column 17.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"format": 1, "clips": {"c": {"duration": 1e999}}})",
         "animations/x.json: not valid JSON at line 1, column 43: number overflow parsing '1e999'"},
        {R"({"format": 1, "note": ")" + deep + "\"}", ""},  // nesting inside a string is only text
        {R"({"format": 1, "note": )" + deep + "}", "animations/x.json: not valid JSON: nested deeper than 100 levels"},
        {"{\"format\": 1} trailing",
         "animations/x.json: not valid JSON at line 1, column 17: syntax error while "
         "parsing value - invalid literal; last read: '1} tra'; expected end of input"},
    };
    for (const auto& c : cases) {
        const auto result = engine::ParseAnimationController(c.text, "animations/x.json");
        EXPECT_EQ(result.data, nullptr);
        // Without a message to match, the text is well-formed JSON that still lacks required
        // fields. It must be rejected for that reason and not as malformed.
        if (c.message.empty())
            EXPECT_EQ(result.error.find("not valid JSON"), std::string::npos) << result.error;
        else
            EXPECT_EQ(result.error, c.message);
    }
}

TEST(AnimationLoaderTest, ValueFormsOfColourAndScale) {
    const auto data = testing_support::ParseController(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "c"}],
      "clips": {"c": {"duration": 1, "tracks": [
        {"property": "color", "keys": [{"t": 0, "v": "#FF800080"}, {"t": 0.5, "v": "#00FF00"}, {"t": 1, "v": [0.5, 0.5, 0.5]}]},
        {"property": "scale", "keys": [{"t": 0, "v": 2}, {"t": 1, "v": [1, 2, 3]}]}
      ]}}
    })");
    ASSERT_NE(data, nullptr);
    // Values of every property are stored as four floats. Hex pairs are divided by 255, so 80
    // becomes 128/255, and a scale leaves the fourth number at 0.
    const auto& color = data->clips[0].tracks[0].values;
    EXPECT_EQ(color[0], glm::vec4(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
    EXPECT_EQ(color[1], glm::vec4(0, 1, 0, 1)) << "no alpha digits: opaque";
    EXPECT_EQ(color[2], glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "three numbers: opaque";
    EXPECT_EQ(data->clips[0].tracks[1].values[0], glm::vec4(2, 2, 2, 0)) << "one number scales every axis";
}

TEST(AnimationTrackTest, SamplingHoldsOutsideTheKeysAndJumpsAtRepeatedTimes) {
    engine::AnimationTrack track;
    track.property = engine::AnimationTrack::Property::Alpha;
    // Two keys share 0.4 s, which makes a jump: alpha falls from 1 to 0 on the way there, then
    // continues from 0.5. At 0.39 s it is 1 - 0.19/0.2 = 0.05, and at 0.6 s it is halfway from 0.5
    // to 1, so 0.75.
    track.times = {0.2f, 0.4f, 0.4f, 0.8f};
    track.values = {glm::vec4(1), glm::vec4(0), glm::vec4(0.5f), glm::vec4(1)};
    const std::pair<float, float> samples[] = {{0.0f, 1.0f}, {0.2f, 1.0f},  {0.3f, 0.5f}, {0.39f, 0.05f},
                                               {0.4f, 0.5f}, {0.6f, 0.75f}, {0.8f, 1.0f}, {5.0f, 1.0f}};
    for (const auto& [time, alpha] : samples) EXPECT_NEAR(track.Sample(time).x, alpha, 1e-5f) << "at " << time;
    // The same keys sampled as another property: the property alone decides between blending and
    // stepping. At 0.39 s blending gave 0.05, while stepping returns the value 1 of the key at 0.2
    // s.
    track.property = engine::AnimationTrack::Property::Active;
    EXPECT_EQ(track.Sample(0.39f).x, 1.0f) << "a stepped track holds the earlier key";
    EXPECT_EQ(track.StepKey(0.4f), 2u) << "of keys at the same time the last one counts";
}

// --- the shared library ---------------------------------------------------------------------

struct AnimationLibraryTest : ::testing::Test {
    // The test's own name is part of the folder name, so tests of this fixture that run at the
    // same time do not write to or delete each other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("tiderun_anim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates the subfolder as well, because opening a file for writing does not create missing
    // folders.
    void SetUp() override { std::filesystem::create_directories(root / "animations"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a library reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
};

TEST_F(AnimationLibraryTest, EachFileIsReadOnceAndShared) {
    Write("animations/door.json", ValidController().dump());
    engine::AnimationControllerLibrary library(root);
    const auto first = library.Get("animations/door.json");
    ASSERT_NE(first, nullptr);
    // With the file gone, only a remembered result can answer the next request. Comparing pointers
    // shows that it is the same object and not an equal copy.
    std::filesystem::remove(root / "animations/door.json");
    EXPECT_EQ(library.Get("animations/door.json"), first) << "the second request does not read the file";
    library.Clear();
    // Starts listening only now, so the line found below must come from the request made after
    // Clear.
    engine::LogCapture log;
    EXPECT_EQ(library.Get("animations/door.json"), nullptr) << "after Clear the file is read again";
    EXPECT_TRUE(log.Contains("animations/door.json: no such file"));
}

TEST_F(AnimationLibraryTest, ARejectedFileIsReportedOnce) {
    json document = ValidController();
    document["defaultState"] = "Nowhere";
    Write("animations/bad.json", document.dump());
    engine::AnimationControllerLibrary library(root);
    engine::LogCapture log;
    EXPECT_EQ(library.Get("animations/bad.json"), nullptr);
    // A rejection has to be remembered as well: the second request returns null again without
    // adding a line.
    EXPECT_EQ(library.Get("animations/bad.json"), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"animations/bad.json: defaultState: unknown state \"Nowhere\""}));
}

TEST_F(AnimationLibraryTest, AFileThatOverflowsTheParserIsReportedOnceToo) {
    Write("animations/huge.json", R"({"format": 1, "clips": {"c": {"duration": 1e999}}})");
    engine::AnimationControllerLibrary library(root);
    engine::LogCapture log;
    // Overflow is found while the text is being parsed, not by the later field checks, so it needs
    // its own proof that the failure is remembered. Three requests must leave one line.
    for (int creature = 0; creature < 3; ++creature) EXPECT_EQ(library.Get("animations/huge.json"), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"animations/huge.json: not valid JSON at line 1, column 43: "
                                                     "number overflow parsing '1e999'"}));
}

TEST_F(AnimationLibraryTest, TheControllerSettingLoadsThroughTheLibraryTheEngineProvides) {
    Write("animations/door.json", ValidController().dump());
    engine::AnimationControllerLibrary library(root);
    engine::Engine engine;
    // Provided before the components are built, because they look for the library when they load
    // their paths. The library is declared before the engine and so is destroyed after it.
    engine.Provide(&library);
    auto& panel = engine.Scenes().CreateScene("Test").CreateEntity("Panel");
    engine.BeginBuild();
    auto& first = panel.AddComponent<engine::AnimationController>();
    first.Controller.path = "animations/door.json";
    auto& second = panel.AddComponent<engine::AnimationController>();
    second.Controller.path = "animations/door.json";
    engine.EndBuild();
    EXPECT_TRUE(first.HasController());
    // No frame has run yet, so the default state is already in place when the build ends.
    EXPECT_EQ(first.CurrentState(), "Closed");
    // One more request to the same library, made to obtain a pointer whose owners can be counted.
    // Each controller holds a share of its own, so Clear would not take the data away from them.
    const auto shared = library.Get("animations/door.json");
    EXPECT_EQ(shared.use_count(), 4) << "this copy, the library's and one per controller: the file is shared";
}

// --- the game's own controllers -------------------------------------------------------------

TEST(AnimationContentFilesTest, EveryShippedControllerLoadsWithTheParametersTheGameUses) {
    // When the parameter is null the kind is not looked at, so the swimmer's value there only
    // fills the field.
    struct Shipped {
        const char* file;
        const char* parameter;  // null: the game sets none
        Data::Parameter::Kind kind;
    };
    const Shipped shipped[] = {
        {"animations/pickup.json", "dissapear", Data::Parameter::Kind::Trigger},
        {"animations/panel.json", "active", Data::Parameter::Kind::Bool},
        {"animations/cutscene_pages.json", "next", Data::Parameter::Kind::Trigger},
        {"animations/swimmer.json", nullptr, Data::Parameter::Kind::Bool},
        {"animations/stage_background.json", "red", Data::Parameter::Kind::Bool},
    };
    // A private library: the shared default keeps what it reads for the whole run.
    engine::AnimationControllerLibrary library(testing_support::ShippedContent());
    for (const Shipped& file : shipped) {
        engine::LogCapture log;
        const auto data = library.Get(file.file);
        ASSERT_NE(data, nullptr) << (log.Lines().empty() ? file.file : log.Lines()[0]);
        if (!file.parameter) continue;
        // A negative index means that the file has no such parameter. The check is an ASSERT
        // because the index is used on the next line.
        const int index = data->FindParameter(file.parameter);
        ASSERT_GE(index, 0) << file.file;
        EXPECT_EQ(data->parameters[static_cast<std::size_t>(index)].kind, file.kind) << file.file;
    }
    // The second pass covers controllers that nobody added to the table: every JSON file directly
    // in the folder must load. Those from the table are already held by this library and are not
    // read again.
    std::size_t filesOnDisk = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::ShippedContent() / "animations"))
        if (entry.path().extension() == ".json") {
            ++filesOnDisk;
            engine::LogCapture log;
            // The request uses the path relative to the content folder, as the game does, not the
            // full path from the directory listing.
            EXPECT_NE(library.Get("animations/" + entry.path().filename().string()), nullptr)
                << (log.Lines().empty() ? entry.path().string() : log.Lines()[0]);
        }
    // Guards against a listing that finds too little, since a loop over an empty folder would
    // otherwise pass without checking anything.
    EXPECT_GE(filesOnDisk, std::size(shipped));
}

}  // namespace
