#pragma once

#include <functional>
#include <optional>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// Reads the SDL event queue. Fingers, the left mouse button, mouse motion and the keys of
/// engine::Key become InputEvents; the mouse events SDL makes up from touches (and the touches
/// it makes up from the mouse) are dropped so nothing counts twice; every other event (quit,
/// window changes, other keys and buttons) goes to the handler given at construction.
class SdlInputSource : public InputSource {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    /// `otherEvents` may be empty. Touch positions are scaled to the size of `window`; without
    /// a window, to the size given with SetWindowSize (720 × 1200 until then).
    explicit SdlInputSource(EventHandler otherEvents, SDL_Window* window = nullptr);

    /// The window size in pixels used when no window was given.
    void SetWindowSize(int width, int height);

    /// Drains the SDL queue (SDL_PollEvent); `frame` is not used.
    std::vector<InputEvent> Poll(std::uint64_t frame) override;

private:
    enum class Outcome { Input, Dropped, Other };

    Outcome Translate(const SDL_Event& event, InputEvent& out) const;
    Vec2 WindowSize() const;

    EventHandler otherEvents_;
    SDL_Window* window_;
    Vec2 windowSize_{720.0f, 1200.0f};
};

}  // namespace engine
