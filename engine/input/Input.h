#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Subsystem.h"

namespace engine {

/// Where a touch is in its life, as seen in one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame. Positions are window pixels, y down.
struct Touch {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f, 0.0f};
};

/// Keys the game asks about.
enum class Key { Space, F, R, Escape, F11, Count };

/// One raw event handed to the input layer, from SDL or from a recorded script.
struct InputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp };
    Type type = Type::MouseDown;
    std::int64_t fingerId = 0;
    Vec2 position{0.0f, 0.0f};  // window pixels, y down
    Key key = Key::Space;
};

/// Feeds the input layer once per frame: the real one reads SDL events, the scripted one a list.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// The events of the frame that is starting (frame numbers count from 1).
    virtual std::vector<InputEvent> Poll(std::uint64_t frame) = 0;
};

/// The per-frame input state: read at the start of each frame (before the physics steps) and
/// stable for the rest of it.
class Input : public Subsystem {
public:
    /// Touches on the screen this frame, in the order they went down; ended touches stay one frame.
    const std::vector<Touch>& Touches() const;
    int TouchCount() const;
    /// Touch `index` of Touches(); asserts that it exists.
    const Touch& GetTouch(int index) const;
    /// The primary pointer button is held: the left mouse button, or any finger on a touch screen.
    bool PrimaryButtonHeld() const;
    /// The primary pointer button went down / up in this frame.
    bool PrimaryButtonPressed() const;
    bool PrimaryButtonReleased() const;
    /// The last pointer position, window pixels.
    Vec2 PointerPosition() const;
    /// `key` went down in this frame.
    bool KeyPressed(Key key) const;
    bool KeyHeld(Key key) const;

    /// Whether a window point lies over a user-interface element that takes pointer input.
    /// The UI installs the test; without one the answer is false.
    bool IsOverUi(Vec2 windowPoint) const;
    void SetUiHitTest(std::function<bool(Vec2)> test);

    void SetSource(InputSource* source);
    void OnFrameBegin() override;
};

}  // namespace engine
