#pragma once

// Taps on-screen buttons of the running game the way a finger would: a touch goes down over the
// middle of an element as drawn (through every layout up to its canvas, and the window's
// letterbox) and comes up in the next frame.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "HeadlessGame.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

class MenuPlayer {
public:
    explicit MenuPlayer(HeadlessGame& game) : game_(game) { game_.Input().SetSource(&script_); }
    ~MenuPlayer() { game_.Input().SetSource(nullptr); }
    MenuPlayer(const MenuPlayer&) = delete;
    MenuPlayer& operator=(const MenuPlayer&) = delete;

    /// Taps the middle of the element at `path` in the active scene and runs the frames of the
    /// tap and one more, in which any scene it asked for opens. Throws when the element is not
    /// shown, so a test cannot tap what a player could not see.
    void Tap(std::string_view path) {
        engine::Entity& element = game_.Find(path);
        if (!element.ActiveInHierarchy()) throw std::runtime_error(std::string(path) + " is not shown");
        const auto rect = engine::RectLayout::FrameRect(element);
        if (!rect) throw std::runtime_error(std::string(path) + " is on no canvas");
        const auto* ui = game_.Engine().Find<engine::UiSystem>();
        const engine::Vec2 point = ui->WindowLetterbox().ReferenceToWindow(rect->Center());
        script_.Tap(engine::Time::FrameCount() + 1, point);
        game_.Frames(3);
    }

    /// Presses `key` in the next frame and runs that frame and one more. Tells whether the game
    /// goes on (false: the player quit).
    bool Press(engine::Key key) {
        script_.Key(engine::Time::FrameCount() + 1, key);
        game_.Frames(2);
        return game_.Game().Running();
    }

    /// Presses `button` of controller `gamepad` in the next frame and runs that frame and one
    /// more. Tells whether the game goes on.
    bool PressPad(engine::GamepadButton button, std::int64_t gamepad = 0) {
        script_.GamepadPress(engine::Time::FrameCount() + 1, button, gamepad);
        game_.Frames(2);
        return game_.Game().Running();
    }

    /// Adds `event` in the next frame (frame numbers and all), without running a frame.
    void Next(const engine::InputEvent& event) { script_.Add(engine::Time::FrameCount() + 1, event); }

    /// Runs frames until `done` holds, at most `frames`; tells whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game_.Frames(1);
        }
        return done();
    }

    /// The active scene's name.
    std::string Scene() const { return game_.Engine().Scenes().ActiveSceneName(); }

private:
    HeadlessGame& game_;
    engine::ScriptedInputSource script_;
};

}  // namespace testing_support
