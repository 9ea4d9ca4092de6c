/*
 * Checks how raw input events turn into per-frame touches, button, key and controller state, and
 * how scripts of such events are parsed, loaded and recorded. The fixture joins an engine, its
 * input subsystem and a script: a test schedules events by frame number, runs the engine up to a
 * frame, then asks the input what it sees there. Frames count from 1 and only go forward, so
 * events have to be scheduled before their frame is run. The script tests skip the engine and poll
 * a source directly, comparing events or the exact error text logged. The recording tests close
 * the loop by polling a fixed source through the recorder, writing JSON, parsing it again and
 * comparing frame by frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputEvent;
using engine::InputSource;
using engine::RecordingInputSource;
using engine::Key;
using engine::ScriptedInputSource;
using engine::TouchPhase;
using engine::Vec2;

// The length handed to each engine frame. Expectations below are in frame numbers, not seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Fills the event by position: type, finger id, place, key. The key means nothing for a finger
// event and is there only to complete the list.
InputEvent Finger(InputEvent::Type type, std::int64_t id, Vec2 at) { return {type, id, at, Key::Space}; }
// A mouse event has no finger of its own, so the id is a plain 0; the key is filler as in Finger.
InputEvent Mouse(InputEvent::Type type, Vec2 at) { return {type, 0, at, Key::Space}; }
InputEvent KeyEvent(InputEvent::Type type, Key key) { return {type, 0, {}, key}; }

// The engine works on the fixture's own input object, which the tests then query directly. Members
// are destroyed in reverse order, so the engine goes first, before the script and the input it was
// given.
struct InputTest : ::testing::Test {
    engine::Input input;
    ScriptedInputSource script;
    engine::Engine engine;

    // The input keeps being fed from the script by pointer, so events added later in a test body
    // still reach it, provided their frame has not run yet.
    InputTest() {
        engine.AddSubsystem(input);
        input.SetSource(&script);
    }
    // Runs frames up to and including `frame`.
    void RunTo(std::uint64_t frame) {
        while (engine.GetClock().frameCount < frame) engine.RunFrame(kFrame);
    }
};

// --- touches -----------------------------------------------------------------------------------

TEST_F(InputTest, TouchGoesThroughItsPhasesAndVanishesAFrameAfterEnding) {
    // Events in frames 1, 3 and 5 leave frames 2 and 4 with nothing, which is where the touch has
    // to fall back to Stationary while keeping its last position.
    script.Add(1, Finger(InputEvent::Type::FingerDown, 7, {100, 200}));
    script.Add(3, Finger(InputEvent::Type::FingerMove, 7, {110, 230}));
    script.Add(5, Finger(InputEvent::Type::FingerUp, 7, {120, 240}));

    struct Expected {
        std::uint64_t frame;
        TouchPhase phase;
        Vec2 position;
    };
    const std::vector<Expected> expected{
        {1, TouchPhase::Began, {100, 200}}, {2, TouchPhase::Stationary, {100, 200}},
        {3, TouchPhase::Moved, {110, 230}}, {4, TouchPhase::Stationary, {110, 230}},
        {5, TouchPhase::Ended, {120, 240}},
    };
    for (const auto& step : expected) {
        RunTo(step.frame);
        SCOPED_TRACE("frame " + std::to_string(step.frame));
        // Asserted, not merely expected, so a missing touch stops the test before GetTouch(0) is
        // asked for an entry that is not there.
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).fingerId, 7);
        EXPECT_EQ(input.GetTouch(0).phase, step.phase);
        EXPECT_EQ(input.GetTouch(0).position, step.position);
    }
    // An ended touch stays listed for the frame of its end, here 5, so that game code can see it,
    // and is dropped in the next.
    RunTo(6);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.Touches().empty());
}

TEST_F(InputTest, TouchesKeepTheOrderTheyWentDownAndThePointerFollowsTheFirst) {
    script.Add(1, Finger(InputEvent::Type::FingerDown, 1, {10, 10}));
    script.Add(2, Finger(InputEvent::Type::FingerDown, 2, {50, 50}));
    // Finger 2's move is put ahead of finger 1's in the same frame on purpose: the pointer must
    // still end on finger 1's (20, 20), so it cannot simply take the last event heard.
    script.Add(3, Finger(InputEvent::Type::FingerMove, 2, {60, 60}));
    script.Add(3, Finger(InputEvent::Type::FingerMove, 1, {20, 20}));
    script.Add(4, Finger(InputEvent::Type::FingerUp, 1, {25, 25}));
    script.Add(5, Finger(InputEvent::Type::FingerMove, 2, {70, 70}));

    RunTo(2);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 10)) << "a second finger does not move the pointer";
    RunTo(3);
    EXPECT_EQ(input.PointerPosition(), Vec2(20, 20));
    RunTo(4);
    // Finger 1 has lifted but still holds index 0 in this frame, so finger 2 stays at index 1. A
    // frame later it moves up to index 0, which shows that an index does not identify a finger
    // across frames.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    RunTo(5);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.PointerPosition(), Vec2(70, 70)) << "the pointer passes to the finger still down";
}

TEST_F(InputTest, ATapWithinOneFrameBeginsThenEndsInTheNextFrame) {
    script.Add(2, Finger(InputEvent::Type::FingerDown, 3, {40, 40}));
    // The lift arrives in the same frame as the press but is held back: frame 2 shows only Began
    // and a pressed, held button, and frame 3 shows Ended at the lift's own position, (42, 41).
    // Without the delay a quick tap would have no frame in which it is held.
    script.Add(2, Finger(InputEvent::Type::FingerUp, 3, {42, 41}));
    RunTo(2);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.PrimaryButtonPressed());
    EXPECT_TRUE(input.PrimaryButtonHeld());
    EXPECT_FALSE(input.PrimaryButtonReleased());
    RunTo(3);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(42, 41));
    EXPECT_TRUE(input.PrimaryButtonReleased());
    EXPECT_EQ(input.PrimaryReleasePosition(), Vec2(42, 41));
    EXPECT_FALSE(input.PrimaryButtonHeld());
    RunTo(4);
    EXPECT_EQ(input.TouchCount(), 0);
}

// --- the primary button ------------------------------------------------------------------------

struct ButtonFrame {
    std::uint64_t frame;
    bool pressed;
    bool held;
    bool released;
};

// Runs the fixture through the rows in order and compares the three button answers at each. Rows
// may skip frames; those still run but go unchecked. The checks do not stop at a mismatch, and the
// trace names the frame that failed.
void ExpectButtonFrames(InputTest& test, const std::vector<ButtonFrame>& frames) {
    for (const auto& f : frames) {
        test.RunTo(f.frame);
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        EXPECT_EQ(test.input.PrimaryButtonPressed(), f.pressed);
        EXPECT_EQ(test.input.PrimaryButtonHeld(), f.held);
        EXPECT_EQ(test.input.PrimaryButtonReleased(), f.released);
    }
}

TEST_F(InputTest, AFingerHeldOnTheScreenIsThePrimaryButtonHeld) {
    // Hold puts the finger down in its first frame and lifts it in its second, so the button is
    // held in frames 2 to 4. Frame 5 is the release frame and already counts as not held.
    script.Hold(2, 5, {300, 600});
    ExpectButtonFrames(*this, {{1, false, false, false},
                               {2, true, true, false},
                               {3, false, true, false},
                               {4, false, true, false},
                               {5, false, false, true},
                               {6, false, false, false}});
    EXPECT_EQ(input.PrimaryPressPosition(), Vec2(300, 600));
}

TEST_F(InputTest, SeveralFingersMakeOnePressUntilTheLastLifts) {
    // Neither call names a finger, so Hold picks a separate one for each. With a shared id the
    // second press would not be a second finger.
    script.Hold(1, 4, {10, 10});
    script.Hold(2, 6, {90, 90});
    // Frame 2 brings a second finger but no new press, and frame 4 lifts the first with no
    // release. Only frame 6, when nothing is left down, releases, at the last finger's position.
    ExpectButtonFrames(*this, {{1, true, true, false},
                               {2, false, true, false},
                               {4, false, true, false},
                               {5, false, true, false},
                               {6, false, false, true}});
    EXPECT_EQ(input.PrimaryReleasePosition(), Vec2(90, 90));
}

TEST_F(InputTest, LiftingOneFingerAndPuttingAnotherDownInOneFrameIsAReleaseThenAPress) {
    script.Hold(1, 3, {10, 10}, 1);
    // Both events fall in frame 3 and play in the order they were added: finger 1 lifts, then
    // finger 2 goes down. For that moment no finger is down, so frame 3 reports a release and a
    // press together, and still counts as held at its end.
    script.Hold(3, 5, {80, 80}, 2);
    ExpectButtonFrames(*this, {{2, false, true, false}, {3, true, true, true}, {4, false, true, false}});
    EXPECT_EQ(input.PrimaryReleasePosition(), Vec2(10, 10));
    EXPECT_EQ(input.PrimaryPressPosition(), Vec2(80, 80));
}

TEST_F(InputTest, TheLeftMouseButtonIsThePrimaryButtonToo) {
    script.MouseHold(2, 4, {200, 300});
    script.Add(3, Mouse(InputEvent::Type::MouseMove, {220, 310}));
    // A click whose press and release share frame 6 is stretched as a finger tap is: pressed and
    // held in 6, released in 7.
    script.Add(6, Mouse(InputEvent::Type::MouseDown, {5, 5}));
    script.Add(6, Mouse(InputEvent::Type::MouseUp, {6, 6}));
    ExpectButtonFrames(*this, {{2, true, true, false},
                               {3, false, true, false},
                               {4, false, false, true},
                               {5, false, false, false},
                               {6, true, true, false},
                               {7, false, false, true}});
    EXPECT_EQ(input.PointerPosition(), Vec2(6, 6));
    EXPECT_EQ(input.TouchCount(), 0) << "the mouse makes no touches";
}

// A desktop player clicks where a phone player taps: with the option on, the mouse button is a
// touch of its own through the same phases, and a click within one frame still lasts a frame.
TEST_F(InputTest, WithTheOptionOnTheMouseButtonIsATouchFromPressToRelease) {
    // Set before any frame runs, so the first mouse press already makes a touch. The test before
    // this one shows that, without this call, the mouse makes none.
    input.SetMouseActsAsTouch(true);
    script.MouseHold(2, 4, {200, 300});
    script.Add(3, Mouse(InputEvent::Type::MouseMove, {220, 310}));
    script.Add(6, Mouse(InputEvent::Type::MouseDown, {5, 5}));
    script.Add(6, Mouse(InputEvent::Type::MouseUp, {6, 6}));

    struct Expected {
        std::uint64_t frame;
        int touches;
        TouchPhase phase;
        Vec2 position;
    };
    // Rows with 0 touches carry a phase and position only to fill the list. In frame 4 the touch
    // ends back at (200, 300) and not at the (220, 310) it moved to, because the release event
    // made by MouseHold carries the position the hold was given.
    const std::vector<Expected> expected{
        {1, 0, TouchPhase::Began, {}},         {2, 1, TouchPhase::Began, {200, 300}},
        {3, 1, TouchPhase::Moved, {220, 310}}, {4, 1, TouchPhase::Ended, {200, 300}},
        {5, 0, TouchPhase::Began, {}},         {6, 1, TouchPhase::Began, {5, 5}},
        {7, 1, TouchPhase::Ended, {6, 6}},     {8, 0, TouchPhase::Began, {}},
    };
    for (const Expected& e : expected) {
        RunTo(e.frame);
        SCOPED_TRACE("frame " + std::to_string(e.frame));
        ASSERT_EQ(input.TouchCount(), e.touches);
        // With no touch there is nothing to read at index 0, and the row's phase and position are
        // placeholders.
        if (e.touches == 0) continue;
        EXPECT_EQ(input.GetTouch(0).fingerId, engine::Input::kMouseFingerId);
        EXPECT_EQ(input.GetTouch(0).phase, e.phase);
        EXPECT_EQ(input.GetTouch(0).position, e.position);
    }
}

TEST_F(InputTest, TheMouseTouchTakesItsPlaceAmongFingersInTheOrderTheyWentDown) {
    input.SetMouseActsAsTouch(true);
    // The finger's id is given outright so that it can be told apart from the mouse's id below.
    script.Hold(1, 5, {10, 10}, 3);
    script.MouseHold(2, 4, {50, 50});
    RunTo(2);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(1).fingerId, engine::Input::kMouseFingerId);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    // The mouse lets go in frame 4 while the finger is down until 5, so both feed one primary
    // button, and one of them letting go does not release it.
    RunTo(4);
    EXPECT_TRUE(input.PrimaryButtonHeld()) << "the finger still holds it";
    // The one touch left is the finger, lifted in this very frame and so still listed with its
    // end.
    RunTo(5);
    EXPECT_EQ(input.TouchCount(), 1) << "the mouse touch ended in frame 4 and is gone";
}

// --- keys --------------------------------------------------------------------------------------

TEST_F(InputTest, AKeyIsPressedOnlyInTheFrameItWentDown) {
    script.Add(2, KeyEvent(InputEvent::Type::KeyDown, Key::Space));
    script.Add(3, KeyEvent(InputEvent::Type::KeyDown, Key::Space));  // auto-repeat is no new press
    script.Add(4, KeyEvent(InputEvent::Type::KeyUp, Key::Space));
    // Schedules a short press: Escape counts as pressed and held in frame 6 and as neither in
    // frame 7.
    script.Key(6, Key::Escape);

    struct KeyFrame {
        std::uint64_t frame;
        Key key;
        bool pressed;
        bool held;
    };
    // Frame 6 is asked about three keys. F11 never had an event, so it covers a key the input has
    // not heard of.
    const std::vector<KeyFrame> frames{
        {2, Key::Space, true, true},    {3, Key::Space, false, true},  {4, Key::Space, false, false},
        {6, Key::Escape, true, true},   {6, Key::Space, false, false}, {6, Key::F11, false, false},
        {7, Key::Escape, false, false},
    };
    for (const auto& f : frames) {
        RunTo(f.frame);
        SCOPED_TRACE("frame " + std::to_string(f.frame) + " key " + std::to_string(static_cast<int>(f.key)));
        EXPECT_EQ(input.KeyPressed(f.key), f.pressed);
        EXPECT_EQ(input.KeyHeld(f.key), f.held);
    }
}

TEST_F(InputTest, TheKeysOfMenusAndTheSwimmerAreHeldAndPressedLikeTheOthers) {
    const std::vector<Key> keys{Key::Enter, Key::Tab, Key::Shift, Key::Up,   Key::Down,
                                Key::Left,  Key::Right, Key::W,   Key::Back};
    // Each key gets three frames of its own: down, still held, up. The first uses 2, 3 and 4, the
    // next 5, 6 and 7. By the time a key's events are added the clock is on the frame just before
    // them, so they are still ahead of the engine.
    std::uint64_t frame = 2;
    for (Key key : keys) {
        // The name table is indexed by the enum's value; the name goes into the failure message so
        // that the failing key can be told.
        SCOPED_TRACE(std::string(engine::EnumNames<Key>::kNames[static_cast<std::size_t>(key)]));
        script.Add(frame, KeyEvent(InputEvent::Type::KeyDown, key));
        script.Add(frame + 2, KeyEvent(InputEvent::Type::KeyUp, key));
        RunTo(frame);
        EXPECT_TRUE(input.KeyPressed(key));
        EXPECT_TRUE(input.AnyKeyOrGamepadPressed());
        RunTo(frame + 1);
        EXPECT_FALSE(input.KeyPressed(key));
        EXPECT_TRUE(input.KeyHeld(key));
        // The key is still down here, so this answer is about a press in this frame and not about
        // anything being held.
        EXPECT_FALSE(input.AnyKeyOrGamepadPressed());
        RunTo(frame + 2);
        EXPECT_FALSE(input.KeyHeld(key));
        frame += 3;
    }
}

// --- game controllers --------------------------------------------------------------------------

InputEvent Pad(InputEvent::Type type, std::int64_t pad, engine::GamepadButton button = engine::GamepadButton::A) {
    InputEvent event;
    event.type = type;
    event.gamepad = pad;
    event.button = button;
    return event;
}

// Passes the value through as given. It can therefore carry readings such as 7 or NaN, which a
// JSON script would be refused for.
InputEvent Stick(std::int64_t pad, engine::GamepadAxis axis, float value) {
    InputEvent event;
    event.type = InputEvent::Type::GamepadAxisMove;
    event.gamepad = pad;
    event.axis = axis;
    event.value = value;
    return event;
}

// Two controllers, one pulled out while its button is held: what it held goes with it, the
// other's buttons stay, and one plugged in again starts with nothing held.
TEST_F(InputTest, ControllersComeAndGoAndTakeTheirHeldButtonsWithThem) {
    using engine::GamepadButton;
    script.Add(1, Pad(InputEvent::Type::GamepadAdded, 0));
    script.Add(1, Pad(InputEvent::Type::GamepadAdded, 5));
    script.GamepadPress(2, GamepadButton::A, 0);  // down and up within a frame's reach
    script.Add(3, Pad(InputEvent::Type::GamepadButtonDown, 5, GamepadButton::B));
    script.Add(4, Pad(InputEvent::Type::GamepadButtonDown, 0, GamepadButton::Start));
    // Start went down on controller 0 in frame 4 and gets no button-up event. From frame 5 it must
    // read as not held all the same, while B on controller 5 stays held until its own release in
    // frame 7.
    script.Add(5, Pad(InputEvent::Type::GamepadRemoved, 0));
    script.Add(6, Pad(InputEvent::Type::GamepadAdded, 0));
    script.Add(7, Pad(InputEvent::Type::GamepadButtonUp, 5, GamepadButton::B));

    struct Expected {
        std::uint64_t frame;
        int pads;
        GamepadButton button;
        bool pressed;
        bool held;
    };
    // The button questions name no controller, so an answer covers those connected together.
    // Several rows share a frame to look at buttons of both.
    const std::vector<Expected> frames{
        {1, 2, GamepadButton::A, false, false}, {2, 2, GamepadButton::A, true, true},
        {3, 2, GamepadButton::A, false, false}, {3, 2, GamepadButton::B, true, true},
        {4, 2, GamepadButton::Start, true, true}, {4, 2, GamepadButton::B, false, true},
        {5, 1, GamepadButton::Start, false, false}, {5, 1, GamepadButton::B, false, true},
        {6, 2, GamepadButton::Start, false, false}, {7, 2, GamepadButton::B, false, false},
    };
    for (const Expected& e : frames) {
        RunTo(e.frame);
        SCOPED_TRACE("frame " + std::to_string(e.frame) + " button " + std::to_string(static_cast<int>(e.button)));
        EXPECT_EQ(input.GamepadCount(), e.pads);
        EXPECT_EQ(input.GamepadButtonPressed(e.button), e.pressed);
        EXPECT_EQ(input.GamepadButtonHeld(e.button), e.held);
    }
}

TEST_F(InputTest, TheStickOfTheControllerPushedFarthestCountsAndIsKeptWithinFullTilt) {
    using engine::GamepadAxis;
    // No added event comes first, so an axis reading alone is enough for a controller's stick to
    // count.
    script.Add(1, Stick(0, GamepadAxis::LeftX, 0.3f));
    script.Add(1, Stick(2, GamepadAxis::LeftY, -0.8f));
    script.Add(2, Stick(0, GamepadAxis::LeftX, 7.0f));
    script.Add(3, Pad(InputEvent::Type::GamepadRemoved, 0));
    script.Add(4, Stick(2, GamepadAxis::LeftY, std::numeric_limits<float>::quiet_NaN()));
    RunTo(1);
    // The farther stick is taken whole: 0.8 beats 0.3, giving (0, -0.8). Mixing the axes of both
    // controllers would give (0.3, -0.8).
    EXPECT_EQ(input.GamepadStick(), Vec2(0.0f, -0.8f));
    RunTo(2);
    // Controller 0 now reads 7, which is cut to 1 and so beats the 0.8 of controller 2.
    EXPECT_EQ(input.GamepadStick(), Vec2(1.0f, 0.0f)) << "no farther than full tilt";
    RunTo(3);
    // Controller 2 sent nothing new; its reading from frame 1 is remembered and counts again once
    // the other is gone.
    EXPECT_EQ(input.GamepadStick(), Vec2(0.0f, -0.8f)) << "a controller pulled out lets its stick go";
    RunTo(4);
    EXPECT_EQ(input.GamepadStick(), Vec2(0.0f, 0.0f)) << "a reading that is no number is no tilt";
}

// --- the UI hit test ---------------------------------------------------------------------------

TEST_F(InputTest, IsOverUiAsksTheInstalledHitTest) {
    EXPECT_FALSE(input.IsOverUi({1, 1})) << "no test installed";
    std::vector<Vec2> asked;
    // Records each point it is asked about, which lets the test check that a question reaches the
    // callback once and with the point unchanged.
    input.SetUiHitTest([&](Vec2 p) {
        asked.push_back(p);
        return p.x < 100;
    });
    EXPECT_TRUE(input.IsOverUi({50, 5}));
    EXPECT_FALSE(input.IsOverUi({150, 5}));
    EXPECT_EQ(asked, (std::vector<Vec2>{{50, 5}, {150, 5}}));
    // An empty function takes the test out again and brings back the answer for none installed.
    // The callback refers to a local list, so it must not be called once this body has ended.
    input.SetUiHitTest({});
    EXPECT_FALSE(input.IsOverUi({50, 5}));
}

// --- scripts -----------------------------------------------------------------------------------

TEST(ScriptedInput, HelpersPickDistinctFingersAndPlayEventsByFrameInOrder) {
    ScriptedInputSource script;
    // Tap lifts its finger in the frame after the press: down in 3, up in 4. The Hold begun in the
    // same frame must get another id, or its press would be mixed up with the tap's.
    script.Tap(3, {1, 2});
    script.Hold(3, 6, {5, 6});
    script.Key(4, Key::R);
    const auto frame3 = script.Poll(3);
    ASSERT_EQ(frame3.size(), 2u);
    EXPECT_EQ(frame3[0].type, InputEvent::Type::FingerDown);
    EXPECT_EQ(frame3[1].type, InputEvent::Type::FingerDown);
    EXPECT_NE(frame3[0].fingerId, frame3[1].fingerId);
    const auto frame4 = script.Poll(4);
    ASSERT_EQ(frame4.size(), 2u);
    EXPECT_EQ(frame4[0].type, InputEvent::Type::FingerUp);
    EXPECT_EQ(frame4[0].fingerId, frame3[0].fingerId);
    // The tap was added before the key, so its lift comes first within frame 4.
    EXPECT_EQ(frame4[1].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(frame4[1].key, Key::R);
    // Asking for an earlier frame after a later one is allowed, and a frame with no events gives
    // an empty list.
    EXPECT_TRUE(script.Poll(2).empty());
    // The last frame is that of the Hold's lift, the latest event scheduled.
    EXPECT_EQ(script.LastFrame(), 6u);
}

TEST(ScriptedInput, ParsesEveryEventTypeFromJson) {
    const auto script = ScriptedInputSource::Parse(R"({"format": 1, "events": [
        {"frame": 2, "type": "finger_down", "finger": 4, "x": 300, "y": 600.5},
        {"frame": 2, "type": "key_down", "key": "f11"},
        {"frame": 3, "type": "finger_move", "finger": 4, "x": 310, "y": 610},
        {"frame": 4, "type": "finger_up", "finger": 4, "x": 320, "y": 620},
        {"frame": 5, "type": "mouse_move", "x": 1, "y": 2},
        {"frame": 5, "type": "mouse_down", "x": 3, "y": 4},
        {"frame": 6, "type": "mouse_up", "x": 5, "y": 6},
        {"frame": 6, "type": "key_up", "key": "space"}
    ]})",
                                                   "inline.json");
    ASSERT_TRUE(script.has_value());
    // The parsed script is const and Poll is not a const method, so the test polls a copy.
    auto copy = *script;
    const auto frame2 = copy.Poll(2);
    ASSERT_EQ(frame2.size(), 2u);
    EXPECT_EQ(frame2[0].type, InputEvent::Type::FingerDown);
    EXPECT_EQ(frame2[0].fingerId, 4);
    EXPECT_EQ(frame2[0].position, Vec2(300, 600.5f));
    EXPECT_EQ(frame2[1].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(frame2[1].key, Key::F11);
    EXPECT_EQ(copy.Poll(3).at(0).type, InputEvent::Type::FingerMove);
    EXPECT_EQ(copy.Poll(4).at(0).type, InputEvent::Type::FingerUp);
    const auto frame5 = copy.Poll(5);
    ASSERT_EQ(frame5.size(), 2u);
    EXPECT_EQ(frame5[0].type, InputEvent::Type::MouseMove);
    EXPECT_EQ(frame5[1].type, InputEvent::Type::MouseDown);
    EXPECT_EQ(frame5[1].position, Vec2(3, 4));
    const auto frame6 = copy.Poll(6);
    ASSERT_EQ(frame6.size(), 2u);
    EXPECT_EQ(frame6[0].type, InputEvent::Type::MouseUp);
    EXPECT_EQ(frame6[1].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(frame6[1].key, Key::Space);
}

TEST(ScriptedInput, ParsesGamepadEventsFromJson) {
    auto script = ScriptedInputSource::Parse(R"({"format": 1, "events": [
        {"frame": 1, "type": "gamepad_added", "gamepad": 3},
        {"frame": 2, "type": "gamepad_button_down", "gamepad": 3, "button": "dpad_right"},
        {"frame": 2, "type": "gamepad_axis", "gamepad": 3, "axis": "left_y", "value": -0.25},
        {"frame": 3, "type": "gamepad_button_up", "gamepad": 3, "button": "start"},
        {"frame": 4, "type": "gamepad_removed", "gamepad": 3}
    ]})",
                                             "pad.json");
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->Poll(1).at(0).type, InputEvent::Type::GamepadAdded);
    // Polling the same frame twice gives the same events again; a poll does not use them up.
    EXPECT_EQ(script->Poll(1).at(0).gamepad, 3);
    const auto frame2 = script->Poll(2);
    ASSERT_EQ(frame2.size(), 2u);
    EXPECT_EQ(frame2[0].type, InputEvent::Type::GamepadButtonDown);
    EXPECT_EQ(frame2[0].button, engine::GamepadButton::DpadRight);
    EXPECT_EQ(frame2[1].type, InputEvent::Type::GamepadAxisMove);
    EXPECT_EQ(frame2[1].axis, engine::GamepadAxis::LeftY);
    EXPECT_FLOAT_EQ(frame2[1].value, -0.25f);
    EXPECT_EQ(script->Poll(3).at(0).button, engine::GamepadButton::Start);
    EXPECT_EQ(script->Poll(4).at(0).type, InputEvent::Type::GamepadRemoved);
}

TEST(ScriptedInput, BadScriptsAreRejectedNamingTheFileAndTheField) {
    // A script text and the one line its refusal has to log.
    struct Case {
        const char* json;
        const char* message;
    };
    // Some numbers are picked for how they would wrap or overflow. 4294967297 is 2^32 + 1 and
    // would pass as format 1 if cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would turn
    // into -1 if read as signed. 1e39 fits a double but not a float, so the field is named, while
    // 1e999 fits neither and already fails as JSON. In the first case the text is 25 characters
    // long, so its end is reported at column 26.
    const std::vector<Case> cases{
        {R"({"format": 1, "events": [)",
         "bad.json: not valid JSON at line 1, column 26: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_up", "x": 1e999, "y": 1}]})",
         "bad.json: not valid JSON at line 1, column 64: number overflow parsing '1e999'"},
        {R"([1, 2])", "bad.json: (top level): must be an object"},
        {R"({"events": []})", "bad.json: format: missing"},
        {R"({"format": 2, "events": []})", "bad.json: format: must be 1"},
        {R"({"format": 4294967297, "events": []})", "bad.json: format: must be 1"},
        {R"({"format": 1})", "bad.json: events: missing"},
        {R"({"format": 1, "events": {}})", "bad.json: events: must be a list"},
        {R"({"format": 1, "events": [5]})", "bad.json: events[0]: must be an object"},
        {R"({"format": 1, "events": [{"type": "mouse_down", "x": 1, "y": 1}]})", "bad.json: events[0].frame: missing"},
        {R"({"format": 1, "events": [{"frame": 0, "type": "mouse_down", "x": 1, "y": 1}]})",
         "bad.json: events[0].frame: must be a whole number from 1 to 5184000"},
        {R"({"format": 1, "events": [{"frame": 1.5, "type": "mouse_down", "x": 1, "y": 1}]})",
         "bad.json: events[0].frame: must be a whole number from 1 to 5184000"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_down", "x": 1, "y": 1},
                                     {"frame": 2, "type": "tap", "x": 1, "y": 1}]})",
         "bad.json: events[1].type: must be one of finger_down, finger_move, finger_up, mouse_down, mouse_up, "
         "mouse_move, key_down, key_up, gamepad_added, gamepad_removed, gamepad_button_down, gamepad_button_up, "
         "gamepad_axis"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "finger_down", "x": 1, "y": 1}]})",
         "bad.json: events[0].finger: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "finger_down", "finger": "a", "x": 1, "y": 1}]})",
         "bad.json: events[0].finger: must be a whole number from 0 to 2147483647"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "finger_down", "finger": 9223372036854775807, "x": 1, "y": 1}]})",
         "bad.json: events[0].finger: must be a whole number from 0 to 2147483647"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "finger_down", "finger": -1, "x": 1, "y": 1}]})",
         "bad.json: events[0].finger: must be a whole number from 0 to 2147483647"},
        {R"({"format": 1, "events": [{"frame": 18446744073709551615, "type": "mouse_up", "x": 1, "y": 1}]})",
         "bad.json: events[0].frame: must be a whole number from 1 to 5184000"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_up", "x": 1e39, "y": 1}]})",
         "bad.json: events[0].x: must be a number that fits a float"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_up", "x": "1", "y": 1}]})",
         "bad.json: events[0].x: must be a number that fits a float"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_up", "x": 1}]})", "bad.json: events[0].y: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "mouse_up"}]})", "bad.json: events[0].x: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "key_down", "key": "q"}]})",
         "bad.json: events[0].key: must be one of space, f, r, escape, f11, enter, tab, shift, up, down, left, "
         "right, w, back"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_added"}]})",
         "bad.json: events[0].gamepad: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_removed", "gamepad": -2}]})",
         "bad.json: events[0].gamepad: must be a whole number from 0 to 2147483647"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_button_down", "gamepad": 0}]})",
         "bad.json: events[0].button: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_button_up", "gamepad": 0, "button": "z"}]})",
         "bad.json: events[0].button: must be one of a, b, x, y, back, start, dpad_up, dpad_down, dpad_left, "
         "dpad_right"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_axis", "gamepad": 0, "axis": "right_x", "value": 0}]})",
         "bad.json: events[0].axis: must be one of left_x, left_y"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_axis", "gamepad": 0, "axis": "left_y"}]})",
         "bad.json: events[0].value: missing"},
        {R"({"format": 1, "events": [{"frame": 1, "type": "gamepad_axis", "gamepad": 0, "axis": "left_y", "value": 1.5}]})",
         "bad.json: events[0].value: must be from -1 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case, so that lines from an earlier one do not count here.
        engine::LogCapture log;
        EXPECT_FALSE(ScriptedInputSource::Parse(c.json, "bad.json").has_value());
        // Compares the whole log, so a script is refused with exactly one message, even if more
        // than one thing is wrong with it.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
    }
}

// Scripts are read event by event as they are parsed, yet fail as a whole document would:
// the format is checked before any event whichever comes first in the file, the first bad
// event is the one named, and nesting too deep is refused before it is built.
TEST(ScriptedInput, AScriptReadAsItIsParsedFailsAsAWholeDocumentWould) {
    // The object and the events list make two levels and the brackets 150 more, so 152 against a
    // limit of 100. The brackets are balanced, which leaves the depth as the only reason to refuse
    // the text as JSON.
    const std::string deep = R"({"format": 1, "events": [)" + std::string(150, '[') + std::string(150, ']') + "]}";
    // In the first case both the event and the format are bad, and the format is named. In the
    // second the entries at 1 and 2 are both bad, and only 1 is named. In the third a later
    // "events" of the wrong kind outweighs the bad entry in the earlier one.
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {R"({"events": [5], "format": 2})", "bad.json: format: must be 1"},
        {R"({"events": [{"frame": 1, "type": "key_up", "key": "f"}, 5, []], "format": 1})",
         "bad.json: events[1]: must be an object"},
        {R"({"events": [5], "format": 1, "events": {}})", "bad.json: events: must be a list"},
        {deep, "bad.json: not valid JSON: nested deeper than 100 levels"},
    };
    for (const auto& c : cases) {
        // Cut short so that the deeply nested text does not fill the failure message.
        SCOPED_TRACE(c.json.substr(0, 60));
        engine::LogCapture log;
        EXPECT_FALSE(ScriptedInputSource::Parse(c.json, "bad.json").has_value());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
    }
    auto later = ScriptedInputSource::Parse(
        R"({"events": [{"frame": 3, "type": "key_down", "key": "r"}], "format": 1, "events": [
            {"frame": 7, "type": "mouse_down", "x": 4, "y": 5}]})",
        "twice.json");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->LastFrame(), 7u) << "a later \"events\" replaces the first, as a document's later key does";
    // The first list is dropped altogether, not merged with the second, so its event in frame 3 is
    // gone.
    EXPECT_TRUE(later->Poll(3).empty());
}

TEST(ScriptedInput, LoadsAFileAndNamesAMissingOne) {
    // The process id in the name keeps test runs going on side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tiderun_input_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "taps.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(file) << R"({"format": 1, "events": [{"frame": 9, "type": "mouse_down", "x": 4, "y": 5}]})";

    auto script = ScriptedInputSource::Load(file);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->LastFrame(), 9u);
    EXPECT_EQ(script->Poll(9).at(0).position, Vec2(4, 5));

    engine::LogCapture log;
    EXPECT_FALSE(ScriptedInputSource::Load(folder / "missing.json").has_value());
    // The folder exists but cannot be read as a script, so it gets a message different from that
    // of a path with nothing there.
    EXPECT_FALSE(ScriptedInputSource::Load(folder).has_value());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{(folder / "missing.json").string() + ": no such file",
                                                     folder.string() + ": not a file"}));
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace recording {

// A source that hands out what a touch screen, a mouse, keys and a controller reported, as SDL
// would: a finger id as large as a touch screen gives.
class FixedSource : public InputSource {
public:
    std::map<std::uint64_t, std::vector<InputEvent>> events;
    std::vector<InputEvent> Poll(std::uint64_t frame) override {
        auto it = events.find(frame);
        return it == events.end() ? std::vector<InputEvent>{} : it->second;
    }
};

// Serves finger and mouse events; the mouse ones are given the id 0.
InputEvent Heard(InputEvent::Type type, std::int64_t id, Vec2 at) {
    InputEvent event;
    event.type = type;
    event.fingerId = id;
    event.position = at;
    return event;
}

// Takes the fields of each kind of controller event at once. The defaults stand in for those the
// kind at hand does not use.
InputEvent HeardPad(InputEvent::Type type, std::int64_t pad, GamepadButton button = GamepadButton::A,
               GamepadAxis axis = GamepadAxis::LeftX, float value = 0.0f) {
    InputEvent event;
    event.type = type;
    event.gamepad = pad;
    event.button = button;
    event.axis = axis;
    event.value = value;
    return event;
}

InputEvent HeardKey(InputEvent::Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

}  // namespace recording

// What a recording writes reads back as the same events in the same frames and order, with
// each finger renumbered the same way throughout, whatever kind of event it is.
TEST(RecordedInput, EveryKindOfEventReadsBackFromTheScriptItWrites) {
    using namespace recording;
    using T = InputEvent::Type;
    // Far above 2147483647, the largest finger number a script accepts. If the recorder wrote it
    // unchanged, parsing the recording would fail.
    constexpr std::int64_t kTouchScreenId = 0x7ffe12345678LL;
    FixedSource sdl;
    // Values such as 600.1f and 301 / 3 have no exact short decimal form. The comparison below is
    // exact, so the JSON has to carry enough digits to give back the same float.
    sdl.events[1] = {Heard(T::FingerDown, kTouchScreenId, {300.25f, 600.1f}), HeardKey(T::KeyDown, Key::Back)};
    sdl.events[2] = {Heard(T::FingerMove, kTouchScreenId, {301.0f / 3.0f, 0.3f}), Heard(T::FingerDown, 9, {1, 2}),
                     Heard(T::MouseMove, 0, {5.5f, 6.5f})};
    sdl.events[4] = {Heard(T::FingerUp, kTouchScreenId, {7, 8}), Heard(T::MouseDown, 0, {9, 10}),
                     Heard(T::MouseUp, 0, {11, 12}), HeardKey(T::KeyUp, Key::Back)};
    sdl.events[7] = {HeardPad(T::GamepadAdded, 3), HeardPad(T::GamepadButtonDown, 3, GamepadButton::DpadLeft),
                     HeardPad(T::GamepadButtonUp, 3, GamepadButton::Start),
                     HeardPad(T::GamepadAxisMove, 3, GamepadButton::A, GamepadAxis::LeftY, -0.123456f),
                     HeardPad(T::GamepadRemoved, 3), Heard(T::FingerUp, 9, {1, 2})};
    RecordingInputSource recorder(&sdl);
    // Polling is what makes the recorder record, and it also has to hand the events on. Frames 3,
    // 5, 6 and 8 have none, so gaps inside and after the recording are covered.
    for (std::uint64_t frame = 1; frame <= 8; ++frame) EXPECT_EQ(recorder.Poll(frame).size(), sdl.Poll(frame).size());

    auto replay = ScriptedInputSource::Parse(recorder.ToJson(), "recorded.json");
    ASSERT_TRUE(replay) << recorder.ToJson();
    // Fingers are numbered from 1 in the order they first appear: the touch screen's id in frame
    // 1, then 9 in frame 2.
    const std::map<std::int64_t, std::int64_t> renumbered{{kTouchScreenId, 1}, {9, 2}};
    for (std::uint64_t frame = 1; frame <= 8; ++frame) {
        const std::vector<InputEvent> heard = sdl.Poll(frame);
        const std::vector<InputEvent> played = replay->Poll(frame);
        ASSERT_EQ(played.size(), heard.size()) << "frame " << frame;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", event " + std::to_string(i));
            const InputEvent& a = heard[i];
            const InputEvent& b = played[i];
            EXPECT_EQ(b.type, a.type);
            // Each kind of event is compared only in the fields it uses, since a script entry
            // names no others.
            const bool finger = a.type == T::FingerDown || a.type == T::FingerMove || a.type == T::FingerUp;
            const bool pointer = finger || a.type == T::MouseDown || a.type == T::MouseUp || a.type == T::MouseMove;
            // An id missing from the map makes at() throw, which fails the test instead of
            // comparing with a made-up number.
            if (finger) { EXPECT_EQ(b.fingerId, renumbered.at(a.fingerId)); }
            if (pointer) { EXPECT_EQ(b.position, a.position); }
            if (a.type == T::KeyDown || a.type == T::KeyUp) { EXPECT_EQ(b.key, a.key); }
            // Relies on the controller kinds standing last in the enum, from GamepadAdded on. A
            // new kind of another sort added after them would be compared by gamepad as well.
            if (a.type >= T::GamepadAdded) { EXPECT_EQ(b.gamepad, a.gamepad); }
            if (a.type == T::GamepadButtonDown || a.type == T::GamepadButtonUp) { EXPECT_EQ(b.button, a.button); }
            if (a.type == T::GamepadAxisMove) {
                EXPECT_EQ(b.axis, a.axis);
                EXPECT_EQ(b.value, a.value);
            }
        }
    }
}

TEST(RecordedInput, NothingToRecordWritesAnEmptyScriptAndAnUnwritableFileIsNamed) {
    // A recorder with no source behind it is allowed: it polls as empty, and its JSON still has to
    // parse as a script.
    RecordingInputSource recorder(nullptr);
    EXPECT_TRUE(recorder.Poll(1).empty());
    auto replay = ScriptedInputSource::Parse(recorder.ToJson(), "empty.json");
    ASSERT_TRUE(replay);
    // Events start at frame 1, so 0 can stand for a script without any.
    EXPECT_EQ(replay->LastFrame(), 0u);
    std::string error;
    // The folder does not exist, so the file cannot be opened. Write reports this by returning
    // false and filling in the error with the path in front.
    EXPECT_FALSE(recorder.Write("/nonexistent/folder/run.json", error));
    EXPECT_EQ(error, "/nonexistent/folder/run.json: the input script could not be written");
}
