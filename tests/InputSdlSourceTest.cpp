/*
 * Feeds hand-made SDL events through the SDL input source and checks what comes out the other
 * side. An event leaves Poll as an input event, reaches the fallback handler, or is dropped. The
 * fixture owns the SDL event subsystem for one test at a time and records the types given to the
 * handler. The push helpers fill in just the fields the tests depend on. SDL's queue is shared by
 * the whole process, so it is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/SdlInputSource.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

// Events are pushed into SDL's own queue, the way the platform would deliver them.
struct SdlInputSourceTest : ::testing::Test {
    // Declared before the source whose handler appends to it, so the list is built first and
    // destroyed last.
    std::vector<Uint32> others;
    engine::SdlInputSource source{[this](const SDL_Event& e) { others.push_back(e.type); }};

    SdlInputSourceTest() {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Anything left in the queue, or queued while SDL starts up, would otherwise be counted by
        // the first Poll.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        source.SetWindowSize(360, 600);
    }
    ~SdlInputSourceTest() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // SDL gives finger positions as fractions of the window, from 0 to 1, while the mouse helpers
    // below take whole pixels.
    static void PushFinger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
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
    static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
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

    const auto events = source.Poll(1);
    // Seven events went in. The three carrying SDL_TOUCH_MOUSEID and the one carrying
    // SDL_MOUSE_TOUCHID are duplicates of another device, which leaves down, move and up.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::FingerDown);
    EXPECT_EQ(events[0].fingerId, 11);
    // With the 360 by 600 window, 0.5 * 360 = 180 and 0.25 * 600 = 150.
    EXPECT_EQ(events[0].position, Vec2(180, 150));
    EXPECT_EQ(events[1].type, InputEvent::Type::FingerMove);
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
    // Six events went in; the repeated space press yields no input event.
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

TEST_F(SdlInputSourceTest, EverythingElseGoesToTheHandler) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1, 1);
    PushKey(SDL_KEYDOWN, SDLK_a);

    EXPECT_TRUE(source.Poll(1).empty());
    // The right button and the A key are not game input, so they are handed on. Comparing whole
    // vectors also checks that they arrive in the order they were pushed.
    EXPECT_EQ(others, (std::vector<Uint32>{SDL_QUIT, SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN}));
}

}  // namespace
