// Numbers that are finite yet absurd: a view a ten-millionth of a unit tall, a scale of a
// billion, a particle count past any screen. Each loader refuses them naming the file and the
// field; what the engine still turns into pixels or counts saturates instead of overflowing.

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneSource.h"
#include "engine/anim/AnimationControllerLoader.h"
#include "engine/builtin/BuiltInComponents.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/DataFileError.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleEffectData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/CommandLine.h"
#include "support/RenderScene.h"
#include "support/TempContent.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::TempContent;

// The message a scene of these entities fails with, its content folder written as {dir}.
std::string SceneFailure(const std::string& entities) {
    TempContent content;
    // The entities are spliced in as raw JSON, so a caller can pass a single entity or several
    // separated by commas.
    content.Write("scenes/bad.json", R"({"format": 1, "entities": [)" + entities + "]}");
    engine::ComponentRegistry registry;
    engine::RegisterBuiltInComponents(registry);
    const engine::JsonSceneSource source(content.Root(), registry);
    // Other exception types are not caught, so a failure of another kind ends the test instead of
    // passing for a refusal.
    try {
        source.Read({0, "Bad", "scenes/bad.json"}, {});
    } catch (const engine::SceneLoadError& failure) {
        std::string message = failure.what();
        const std::string dir = content.Root().filename().string();
        // Messages begin with the last part of the content folder's path. For a folder named abc,
        // "abc/scenes/bad.json: ..." becomes "{dir}/scenes/bad.json: ...", so the expected text
        // does not depend on the folder's name.
        if (message.starts_with(dir)) message.replace(0, dir.size(), "{dir}");
        return message;
    }
    // Reached when Read throws nothing. The text resembles no loader message, so a value wrongly
    // accepted shows up plainly in the comparison.
    return "(the scene loaded)";
}

// One component on an entity "E".
std::string ComponentFailure(const std::string& component) {
    // The entity's name matters: the expected messages quote it as "E".
    return SceneFailure(R"({"name": "E", "components": [)" + component + "]}");
}

// Takes the fields that follow `format` and `sprite`. The path is just a label for the message,
// and no file is written. Malformed JSON would throw the parser's own exception, which is not
// caught here.
std::string EffectFailure(const std::string& fields) {
    try {
        engine::ParticleEffectData::FromJson(
            nlohmann::json::parse(R"({"format": 1, "sprite": "sprites/dot.svg", )" + fields + "}"), "effects/bad.json");
    } catch (const engine::DataFileError& failure) {
        return failure.what();
    }
    return "(the effect loaded)";
}

// The parser hands its error back in the result instead of throwing. The key is the first of the
// first track of clip "c", which is why the message names clips.c.tracks[0].keys[0].v.
std::string AnimationFailure(const std::string& scaleKey) {
    return engine::ParseAnimationController(
               R"({"format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "c"}], "clips": {"c":
                   {"duration": 1, "tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": )" +
                   scaleKey + "}]}]}}}",
               "animations/bad.json")
        .error;
}

// What loading the script file `name` of `bytes` bytes (spaces after an empty script) logs.
std::string ScriptFileFailure(const std::string& name, std::uintmax_t bytes) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / name;
    const std::string script = R"({"format": 1, "events": []})";
    {
        // The inner block closes the stream, so all bytes are on disk before Load looks at the
        // file.
        std::ofstream out(file, std::ios::binary);
        // JSON allows spaces after the document, so the size is the one thing wrong with this
        // file. `bytes` must be at least the script's own length, because the unsigned subtraction
        // would wrap round otherwise.
        out << script << std::string(bytes - script.size(), ' ');
    }
    // The capture has to exist before Load runs, since a refusal is reported through the log and
    // the result is merely empty.
    engine::LogCapture log;
    const bool loaded = engine::ScriptedInputSource::Load(file).has_value();
    // Removed ahead of both returns, so a file of 16 MiB is not left in the temporary folder
    // whichever way the load goes.
    std::filesystem::remove(file);
    if (loaded) return "(the script loaded)";
    return log.Lines().empty() ? "(nothing logged)" : log.Lines().front();
}

// Parses text from memory; "long.json" is the name the message should give.
std::string ScriptTextFailure(const std::string& text) {
    engine::LogCapture log;
    if (engine::ScriptedInputSource::Parse(text, "long.json")) return "(the script loaded)";
    return log.Lines().empty() ? "(nothing logged)" : log.Lines().front();
}

std::string CommandLineFailure(const std::vector<std::string>& args) {
    std::string error;
    if (game::ParseCommandLine(args, error)) return "(the command line was taken)";
    return error;
}

// For a count of 3 the list is {},{},{} and for 0 it is empty. The events have no fields, which
// keeps the text for 216001 of them far below the limit on bytes, so the limit on events is the
// one that is met.
std::string ManyEvents(std::size_t count) {
    std::string events;
    for (std::size_t i = 0; i < count; ++i) events += i == 0 ? "{}" : ",{}";
    return R"({"format": 1, "events": [)" + events + "]}";
}

TEST(ValueRangeTest, EachAbsurdValueIsRefusedNamingItsFileAndField) {
    const std::string camera = "{dir}/scenes/bad.json: entity \"E\", component Camera, field \"ViewHeight\": ";
    const std::string onE = "{dir}/scenes/bad.json: entity \"E\", component ";
    // Taken from the loader, while the messages below spell out 16777216 and 16777217. A change to
    // the limit therefore fails these cases until their text is changed too.
    const std::uintmax_t mostBytes = engine::ScriptedInputSource::kMostScriptBytes;
    const struct {
        const char* what;
        // Stored as a function so that each loader runs inside the loop, under the trace that
        // names its case.
        std::function<std::string()> failure;
        // Numbers from JSON are echoed as the JSON library prints them: 1e6 comes back as
        // 1000000.0 and 1e-7 as 1e-07, while the whole number 100000 keeps its form.
        std::string message;
    } cases[] = {
        {"a view a ten-millionth of a unit tall",
         [] { return ComponentFailure(R"({"type": "Camera", "ViewHeight": 1e-7})"); },
         camera + "expected a number from 0.01 to 10000, got 1e-07"},
        {"a view height near the smallest float",
         [] { return ComponentFailure(R"({"type": "Camera", "ViewHeight": 1e-38})"); },
         camera + "expected a number from 0.01 to 10000, got 1e-38"},
        {"a view taller than any level", [] { return ComponentFailure(R"({"type": "Camera", "ViewHeight": 1e6})"); },
         camera + "expected a number from 0.01 to 10000, got 1000000.0"},
        {"a scale of a billion", [] { return SceneFailure(R"({"name": "E", "scale": 1e9})"); },
         "{dir}/scenes/bad.json: entity \"E\", field \"scale\": expected a number from -1000 to 1000, got "
         "1000000000.0"},
        {"one part of a scale far past the others",
         [] { return SceneFailure(R"({"name": "E", "scale": [1, -5e4, 1]})"); },
         "{dir}/scenes/bad.json: entity \"E\", field \"scale\": expected [x, y, z] with each part from -1000 to 1000, "
         "got [1,-50000.0,1]"},
        {"a sprite a million units wide",
         [] { return ComponentFailure(R"({"type": "SpriteRenderer", "Size": [1e6, 1]})"); },
         onE + "SpriteRenderer, field \"Size\": expected [x, y] with each part from 0 to 10000, got [1000000.0,1]"},
        {"a font a hundred thousand pixels tall",
         [] { return ComponentFailure(R"({"type": "TextLabel", "FontSize": 100000})"); },
         onE + "TextLabel, field \"FontSize\": expected a number from 1 to 1024, got 100000"},
        {"a font of no size", [] { return ComponentFailure(R"({"type": "TextLabel", "FontSize": 0})"); },
         onE + "TextLabel, field \"FontSize\": expected a number from 1 to 1024, got 0"},
        {"a UI rect wider than any screen",
         [] { return ComponentFailure(R"({"type": "RectLayout", "Size": [100, 3e9]})"); },
         onE +
             "RectLayout, field \"Size\": expected [x, y] with each part from -16384 to 16384, got [100,3000000000.0]"},
        {"a canvas scale past any screen",
         [] { return ComponentFailure(R"({"type": "CanvasScaler", "ConstantScale": 1e5})"); },
         onE + "CanvasScaler, field \"ConstantScale\": expected a number from 0.01 to 100, got 100000.0"},
        {"a canvas laid out for a screen of no width",
         [] { return ComponentFailure(R"({"type": "CanvasScaler", "ReferenceResolution": [0, 1200]})"); },
         onE + "CanvasScaler, field \"ReferenceResolution\": expected [x, y] with each part from 1 to 16384, got "
               "[0,1200]"},
        {"an image filled past its width", [] { return ComponentFailure(R"({"type": "Image", "FillAmount": 2})"); },
         onE + "Image, field \"FillAmount\": expected a number from 0 to 1, got 2"},
        {"a sound far louder than full volume",
         [] { return ComponentFailure(R"({"type": "SoundPlayer", "Volume": 3e7})"); },
         onE + "SoundPlayer, field \"Volume\": expected a number from 0 to 1, got 30000000.0"},
        {"an animated scale of a billion", [] { return AnimationFailure("1e9"); },
         "animations/bad.json: clips.c.tracks[0].keys[0].v: expected a scale from -1000 to 1000 in each part, got "
         "1000000000.0"},
        {"a negative burst of particles", [] { return EffectFailure(R"("bursts": [{"time": 0, "count": -5}])"); },
         "effects/bad.json: bursts[0].count: expected a whole number from 1 to 10000, found -5"},
        {"a burst of a billion particles",
         [] { return EffectFailure(R"("bursts": [{"time": 0, "count": 1000000000}])"); },
         "effects/bad.json: bursts[0].count: expected a whole number from 1 to 10000, found 1000000000"},
        {"particles a million units tall", [] { return EffectFailure(R"("size": [1e6, 0])"); },
         "effects/bad.json: size: expected two numbers from 0 to 100, found [1000000.0,0]"},
        {"an input script a byte over the limit",
         [=] { return ScriptFileFailure("tiderun-range-long-script.json", mostBytes + 1); },
         ::testing::TempDir() + "tiderun-range-long-script.json: the script is 16777217 bytes; an input script may "
                                "be at most 16777216 bytes (16 MiB)"},
        {"input script text over the limit", [=] { return ScriptTextFailure(std::string(mostBytes + 1, ' ')); },
         "long.json: the script is 16777217 bytes; an input script may be at most 16777216 bytes (16 MiB)"},
        {"an input script with an event too many",
         [] { return ScriptTextFailure(ManyEvents(engine::ScriptedInputSource::kMostScriptEvents + 1)); },
         "long.json: events: holds 216001 events; a script may hold at most 216000"},
        {"more frames than a long holds",
         [] {
             // Twenty digits, where the largest 64-bit long has nineteen.
             return CommandLineFailure({"--frames", "99999999999999999999"});
         },
         "--frames takes a whole number up to 9223372036854775807, not \"99999999999999999999\""},
        {"a seed past 2^64 - 1",
         [] {
             // Exactly 2^64, one more than the largest seed.
             return CommandLineFailure({"--seed", "18446744073709551616"});
         },
         "--seed takes a whole number up to 18446744073709551615, not \"18446744073709551616\""},
        {"a negative frame count too large for a long",
         [] {
             // Too large for a long as well, but the minus sign decides the message: it asks for a
             // number >= 0 and does not mention the upper limit.
             return CommandLineFailure({"--frames", "-99999999999999999999"});
         },
         "--frames takes a whole number >= 0, not \"-99999999999999999999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole message is compared, so a refusal that names another field, range or value
        // fails too.
        EXPECT_EQ(c.failure(), c.message);
    }
}

// Values at the very edge of what files allow still load: the bounds leave the shipped
// content a wide margin and do not cut off the ends they name.
TEST(ValueRangeTest, TheEndsOfEachRangeAreAllowed) {
    EXPECT_EQ(ComponentFailure(R"({"type": "Camera", "ViewHeight": 0.01})"), "(the scene loaded)");
    EXPECT_EQ(ComponentFailure(R"({"type": "Camera", "ViewHeight": 10000})"), "(the scene loaded)");
    // Both ends in one scale, along with a zero part, which is within the range.
    EXPECT_EQ(SceneFailure(R"({"name": "E", "scale": [-1000, 1000, 0]})"), "(the scene loaded)");
    EXPECT_EQ(ComponentFailure(R"({"type": "CanvasScaler", "ConstantScale": 0.01})"), "(the scene loaded)");
    // 2^63 - 1 and 2^64 - 1, each one below the first value its option cannot hold.
    EXPECT_EQ(CommandLineFailure({"--frames", "9223372036854775807", "--seed", "18446744073709551615"}),
              "(the command line was taken)");
    // An empty list of events is a valid script; the limit on events applies at the top end.
    EXPECT_TRUE(engine::ScriptedInputSource::Parse(ManyEvents(0), "empty.json"));
}

TEST(ValueRangeTest, SaturatingConversionsStopAtTheEndsOfAnInt) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, while the ceiling of -2.5 is
    // -2. 2147483646.6 rounds up to INT_MAX itself and still fits; larger values stop there,
    // infinity included. NaN has no nearest end and becomes 0.
    const struct {
        double value;
        int rounded;
        int ceiling;
    } cases[] = {
        {2.5, 3, 3},
        {-2.5, -3, -2},
        {1.1, 1, 2},
        {0.0, 0, 0},
        {2147483646.6, INT_MAX, INT_MAX},
        {-2147483648.4, INT_MIN, INT_MIN},
        {1e30, INT_MAX, INT_MAX},
        {-1e30, INT_MIN, INT_MIN},
        {1.2e12f, INT_MAX, INT_MAX},
        {kInfinity, INT_MAX, INT_MAX},
        {-kInfinity, INT_MIN, INT_MIN},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::SaturatingRound(c.value), c.rounded);
        EXPECT_EQ(engine::SaturatingCeil(c.value), c.ceiling);
    }
    // 3e9 is past INT_MAX, 2147483647, where a plain cast would be undefined behaviour.
    EXPECT_EQ(engine::SaturatingInt(3e9), INT_MAX);
    EXPECT_EQ(engine::SaturatingInt(-7.9), -7) << "cut toward zero, as a cast";
}

// The smallest view a file allows on the largest picture and particles it allows: millions of
// pixels each way, past what an int holds. It draws (and, in the sanitizer build, without an
// overflow) with the picture over the whole frame.
struct ExtremeViewTest : testing_support::RenderScene {};

TEST_F(ExtremeViewTest, TheLargestPictureUnderTheSmallestViewCoversTheFrame) {
    AddCamera({0, 0}, engine::Camera::kLeastViewHeight);
    auto& sprite = AddSprite("red.png", {0, 0, 0}, {10000, 10000});
    // The frame is 1200 pixels tall, so a view 0.01 units tall gives 120,000 pixels to a unit. A
    // side of 10000 units scaled by 1000 is 1e7 units, or 1.2e12 pixels, the size that also stands
    // in the conversion table above.
    sprite.GetEntity().SetLocalScale(Vec3(engine::Entity::kMostFileScale));
    // Covers both an upright picture and a tilted one, whose edges no longer run along the
    // frame's.
    for (const float turnDegrees : {0.0f, 30.0f}) {
        SCOPED_TRACE(turnDegrees);
        sprite.GetEntity().SetRotation(engine::EulerDegrees(0, 0, turnDegrees));
        const testing_support::Pixels frame = Frame();
        // The middle, then a point two pixels in from each side at two opposite corners of the 720
        // × 1200 frame. A picture cut too short on any side would leave one of the corners
        // uncovered.
        EXPECT_EQ(frame.At(360, 600), testing_support::kRed);
        EXPECT_EQ(frame.At(2, 2), testing_support::kRed);
        EXPECT_EQ(frame.At(717, 1197), testing_support::kRed);
    }
}

// A picture twice as wide as an int counts pixels, cut down to the frame, still shows each
// texel where it belongs: the quarters meet at the middle of the frame (as near as a float
// places edges billions of pixels away: within a few hundred pixels).
TEST_F(ExtremeViewTest, APictureWiderThanAnIntShowsItsQuartersWhereTheyBelong) {
    using testing_support::kBlue, testing_support::kGreen, testing_support::kRed, testing_support::kYellow;
    AddCamera({0, 0}, engine::Camera::kLeastViewHeight);
    // Red, blue / green, yellow quarters, each 2.4e9 pixels across.
    auto& sprite = AddSprite("quad.png", {0, 0, 0}, {100, 100});
    // 100 units scaled by 400 are 40,000 units. At 120,000 pixels each that is 4.8e9 pixels
    // across, more than twice INT_MAX.
    sprite.GetEntity().SetLocalScale(Vec3(400.0f));
    // The four colours are those expected at the frame's corners after the flip and turn, not the
    // picture's own layout. A quarter turn anticlockwise brings the top right to the top left, so
    // blue shows there, and red moves down to the bottom left.
    const struct {
        const char* what;
        bool flipX;
        float turnDegrees;
        testing_support::Rgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"unturned", false, 0.0f, kRed, kBlue, kGreen, kYellow},
        {"mirrored", true, 0.0f, kBlue, kRed, kYellow, kGreen},
        {"turned a quarter anticlockwise", false, 90.0f, kBlue, kYellow, kRed, kGreen},
        {"turned a little", false, 1.0f, kRed, kBlue, kGreen, kYellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One sprite serves all cases, so flip and turn are both set each time; the mirrored case
        // would otherwise carry over into the next.
        sprite.FlipX = c.flipX;
        sprite.GetEntity().SetRotation(engine::EulerDegrees(0, 0, c.turnDegrees));
        const testing_support::Pixels frame = Frame();
        // The samples lie 320 pixels to the side of the middle and 560 above or below it, which
        // leaves room for the seams to drift. A turn of one degree shifts a seam by about 10
        // pixels over 560, so that case expects the unturned colours.
        EXPECT_EQ(frame.At(40, 40), c.topLeft);
        EXPECT_EQ(frame.At(680, 40), c.topRight);
        EXPECT_EQ(frame.At(40, 1160), c.bottomLeft);
        EXPECT_EQ(frame.At(680, 1160), c.bottomRight);
    }
}

TEST_F(ExtremeViewTest, TheLargestParticlesUnderTheSmallestViewDraw) {
    // A rectangle filling the whole image makes the particle solid blue, with no transparent
    // border that could fall on the sampled pixel.
    content.Write("sprites/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                     R"(<rect width="10" height="10" fill="#0000ff"/></svg>)");
    AddCamera({0, 0}, engine::Camera::kLeastViewHeight);
    engine::ParticleEffectData data;
    data.sprite = "sprites/dot.svg";
    // A single particle at time 0, so there is something to draw from the start.
    data.bursts = {{0.0f, 1}};
    // Without speed the particle stays where it was emitted, at the centre of the view.
    data.speed = {0.0f, 0.0f};
    // 100 is the largest size an effect file may give. At 120,000 pixels to a unit the particle is
    // 12 million pixels across.
    data.size = {100.0f, 100.0f};
    auto& effect = scene.CreateEntity("Effect").AddComponent<engine::ParticleEffect>();
    effect.SetEffectData(std::make_shared<const engine::ParticleEffectData>(data));
    effect.Play();
    EXPECT_EQ(Frame().At(360, 600), testing_support::kBlue);
}

}  // namespace
