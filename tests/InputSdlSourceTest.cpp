/*
 * Checks how SdlInputSource turns SDL events into the engine's input events. Each test pushes
 * hand-made events into SDL's queue, calls Poll, and looks at three possible fates: returned as an
 * InputEvent, handed to the fallback handler, or dropped without a trace. The fixture's handler
 * records the types it receives in a list, which tells the last two apart. The queue is shared by
 * the whole process, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

#include "engine/input/SdlInputSource.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

// Events are pushed into SDL's own queue, the way the platform would deliver them.
struct SdlInputSourceTest : ::testing::Test {
    // Declared before the source on purpose: the handler writes into this list, so it must be
    // built before the source and destroyed after it.
    std::vector<Uint32> others;
    engine::SdlInputSource source{[this](const SDL_Event& e) { others.push_back(e.type); }};

    SdlInputSourceTest() {
        // SDL's event subsystem has to be running before events are pushed. SDL counts these
        // starts, so the destructor's quit gives back just this one.
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Leftover events, including those SDL posts by itself on starting, would upset the exact
        // counts in the tests.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // SDL gives finger positions as fractions of the window, so the source needs a size to
        // scale them. A touch at (0.5, 0.25) becomes (180, 150) in a window of 360 by 600.
        source.SetWindowSize(360, 600);
    }
    ~SdlInputSourceTest() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void PushFinger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        // Zeroed first, so the fields a helper does not set have a known value. SDL_PushEvent
        // copies the event into the queue, which is why a local variable is enough here and in the
        // helpers below.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // The "which" field tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL puts on mouse events
    // it derives from touches.
    static void PushButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushMotion(Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // A nonzero repeat marks a key press that comes from the key being held down.
    static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    static void PushControllerButton(Uint32 type, SDL_JoystickID pad, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    }
    static void PushControllerAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SDL_PushEvent(&e);
    }
    // SDL gives "which" two meanings: a device index when a controller is added, and the instance
    // id of an opened one when it is removed.
    static void PushControllerDevice(Uint32 type, Sint32 which) {
        SDL_Event e{};
        e.type = type;
        e.cdevice.which = which;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlInputSourceTest, TouchesAreCountedOnceAndScaledToTheWindow) {
    constexpr SDL_TouchID kScreen = 3;
    PushFinger(SDL_FINGERDOWN, kScreen, 11, 0.5f, 0.25f);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 180, 150);  // made up from the touch
    PushMotion(SDL_TOUCH_MOUSEID, 190, 160);
    PushFinger(SDL_FINGERMOTION, kScreen, 11, 0.75f, 0.5f);
    PushFinger(SDL_FINGERUP, kScreen, 11, 0.75f, 0.5f);
    PushButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 270, 300);
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f);  // made up from the mouse

    // Seven events go in and three come out: the finger's down, move and up. The four carrying one
    // of SDL's two made-up ids would otherwise count the same touch or click twice.
    const auto events = source.Poll(1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::FingerDown);
    EXPECT_EQ(events[0].fingerId, 11);
    EXPECT_EQ(events[0].position, Vec2(180, 150));
    EXPECT_EQ(events[1].type, InputEvent::Type::FingerMove);
    // 0.75 of 360 is 270 and 0.5 of 600 is 300.
    EXPECT_EQ(events[1].position, Vec2(270, 300));
    EXPECT_EQ(events[2].type, InputEvent::Type::FingerUp);
    EXPECT_TRUE(others.empty()) << "made-up events are dropped, not handed on";
}

TEST_F(SdlInputSourceTest, TheRealMouseAndTheGamesKeysBecomeInputEvents) {
    constexpr Uint32 kMouse = 0;
    PushMotion(kMouse, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, kMouse, SDL_BUTTON_LEFT, 7, 8);
    PushButton(SDL_MOUSEBUTTONUP, kMouse, SDL_BUTTON_LEFT, 9, 10);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, 1);  // auto-repeat
    PushKey(SDL_KEYUP, SDLK_F11);

    const auto events = source.Poll(1);
    // Six events went in; the auto-repeat is the one missing. The release of F11 comes through
    // although no press came before it, so the source does not pair presses with releases.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, InputEvent::Type::MouseMove);
    EXPECT_EQ(events[0].position, Vec2(5, 6));
    EXPECT_EQ(events[1].type, InputEvent::Type::MouseDown);
    EXPECT_EQ(events[1].position, Vec2(7, 8));
    EXPECT_EQ(events[2].type, InputEvent::Type::MouseUp);
    EXPECT_EQ(events[3].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[3].key, engine::Key::Space);
    EXPECT_EQ(events[4].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(events[4].key, engine::Key::F11);
}

TEST_F(SdlInputSourceTest, EveryKeyTheGameUsesIsTranslated) {
    // Several SDL codes may share one engine key: both Enter keys become Enter and both Shift keys
    // become Shift. SDLK_AC_BACK is the code SDL uses for Android's back button.
    const std::vector<std::pair<SDL_Keycode, engine::Key>> keys{
        {SDLK_SPACE, engine::Key::Space}, {SDLK_f, engine::Key::F},         {SDLK_r, engine::Key::R},
        {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_F11, engine::Key::F11},   {SDLK_RETURN, engine::Key::Enter},
        {SDLK_KP_ENTER, engine::Key::Enter}, {SDLK_TAB, engine::Key::Tab},  {SDLK_LSHIFT, engine::Key::Shift},
        {SDLK_RSHIFT, engine::Key::Shift},  {SDLK_UP, engine::Key::Up},     {SDLK_DOWN, engine::Key::Down},
        {SDLK_LEFT, engine::Key::Left},     {SDLK_RIGHT, engine::Key::Right}, {SDLK_w, engine::Key::W},
        {SDLK_AC_BACK, engine::Key::Back},
    };
    for (const auto& [code, key] : keys) {
        SCOPED_TRACE(SDL_GetKeyName(code));
        PushKey(SDL_KEYDOWN, code);
        // Polled after each key, so a missing translation fails under that key's own name and does
        // not shift the results of the others.
        const auto events = source.Poll(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
        EXPECT_EQ(events[0].key, key);
    }
    EXPECT_TRUE(others.empty());
}

// Controller events as SDL delivers them once a controller is open; the ones the game has no
// use for (the right stick, the shoulder buttons) are dropped, not handed on.
TEST_F(SdlInputSourceTest, ControllerButtonsAndTheLeftStickBecomeGamepadEvents) {
    constexpr SDL_JoystickID kPad = 4;
    PushControllerButton(SDL_CONTROLLERBUTTONDOWN, kPad, SDL_CONTROLLER_BUTTON_A);
    PushControllerButton(SDL_CONTROLLERBUTTONUP, kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    PushControllerButton(SDL_CONTROLLERBUTTONDOWN, kPad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    PushControllerAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PushControllerAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    PushControllerAxis(kPad, SDL_CONTROLLER_AXIS_RIGHTX, 1000);
    PushControllerDevice(SDL_CONTROLLERDEVICEREMOVED, kPad);

    const auto events = source.Poll(1);
    // Seven events went in; the shoulder button and the right stick are the two left out.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, InputEvent::Type::GamepadButtonDown);
    // The engine event carries SDL's instance id unchanged, which lets presses and the later
    // removal be matched to the same controller.
    EXPECT_EQ(events[0].gamepad, kPad);
    EXPECT_EQ(events[0].button, engine::GamepadButton::A);
    EXPECT_EQ(events[1].type, InputEvent::Type::GamepadButtonUp);
    EXPECT_EQ(events[1].button, engine::GamepadButton::DpadLeft);
    EXPECT_EQ(events[2].type, InputEvent::Type::GamepadAxisMove);
    EXPECT_EQ(events[2].axis, engine::GamepadAxis::LeftX);
    EXPECT_FLOAT_EQ(events[2].value, 1.0f);
    EXPECT_EQ(events[3].axis, engine::GamepadAxis::LeftY);
    // SDL's axis runs from -32768 to 32767. Dividing by 32767 alone would give about -1.00003 at
    // the low end, which this comparison would not accept.
    EXPECT_FLOAT_EQ(events[3].value, -1.0f) << "SDL's far end of the axis is full tilt, no more";
    EXPECT_EQ(events[4].type, InputEvent::Type::GamepadRemoved);
    EXPECT_EQ(events[4].gamepad, kPad);
    EXPECT_TRUE(others.empty());
}

// SDL can announce a controller that is gone again before it is opened: the game goes on.
TEST_F(SdlInputSourceTest, AControllerThatCannotBeOpenedIsLeftOutWithAWarning) {
    engine::LogCapture log;
    // For an added controller the number is a device index, and 99 is far beyond the devices
    // present, so opening it fails.
    PushControllerDevice(SDL_CONTROLLERDEVICEADDED, 99);
    EXPECT_TRUE(source.Poll(1).empty());
    // One warning and no input event: a failed opening must not be announced to the game as a new
    // gamepad.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("a game controller could not be opened"), std::string::npos) << log.Lines()[0];
}

TEST_F(SdlInputSourceTest, EverythingElseGoesToTheHandler) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The left button becomes input, while the right one goes to the handler. Unused mouse buttons
    // and keys are passed on this way, unlike the unused controller events, which are dropped.
    PushButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1, 1);
    PushKey(SDL_KEYDOWN, SDLK_a);

    EXPECT_TRUE(source.Poll(1).empty());
    // The handler sees them in the order in which they were pushed.
    EXPECT_EQ(others, (std::vector<Uint32>{SDL_QUIT, SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN}));
}

}  // namespace
