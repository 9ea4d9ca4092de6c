#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// Reads the SDL event queue. Fingers, the left mouse button, mouse motion and the keys of
/// engine::Key become InputEvents; the mouse events SDL makes up from touches (and the touches
/// it makes up from the mouse) are dropped so nothing counts twice; every other event (quit,
/// window changes, other keys and buttons) goes to the handler given at construction.
///
/// Game controllers come through SDL's game controller API (start SDL_INIT_GAMECONTROLLER for
/// them): one plugged in is opened and reported as GamepadAdded, one pulled out closed and
/// reported as GamepadRemoved, each under its SDL instance id; their buttons of
/// engine::GamepadButton and left stick become gamepad events. A controller SDL announces but
/// cannot open is left out with a warning.
class SdlInputSource : public InputSource {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    /// `otherEvents` may be empty. Touch positions are scaled to the size of `window`; without
    /// a window, to the size given with SetWindowSize (720 × 1200 until then).
    explicit SdlInputSource(EventHandler otherEvents, SDL_Window* window = nullptr);
    /// Closes the controllers it opened.
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// The window size in pixels used when no window was given.
    void SetWindowSize(int width, int height);

    /// Drains the SDL queue (SDL_PollEvent); `frame` is not used.
    std::vector<InputEvent> Poll(std::uint64_t frame) override;

private:
    enum class Outcome { Input, Dropped, Other };

    struct Controllers;

    Outcome Translate(const SDL_Event& event, InputEvent& out);
    Outcome TranslateController(const SDL_Event& event, InputEvent& out);
    Vec2 WindowSize() const;

    EventHandler otherEvents_;
    std::unique_ptr<Controllers> controllers_;
    SDL_Window* window_;
    Vec2 windowSize_{720.0f, 1200.0f};
};

}  // namespace engine
