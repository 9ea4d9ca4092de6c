#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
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

/// Keys the game asks about. Enter stands for both Return keys, Shift for either Shift key,
/// Back for a phone's back key.
enum class Key { Space, F, R, Escape, F11, Enter, Tab, Shift, Up, Down, Left, Right, W, Back, Count };

template <class E>
struct EnumNames;
/// How scene files and input scripts name a key ("f" for Key::F).
template <>
struct EnumNames<Key> {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{
        "space", "f", "r", "escape", "f11", "enter", "tab", "shift", "up", "down", "left", "right", "w", "back"};
};

/// The buttons of a game controller, named by their place on a common pad (A is the bottom
/// face button, Back and Start the small ones in the middle).
enum class GamepadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

/// How input scripts name a gamepad button ("dpad_up" for GamepadButton::DpadUp).
template <>
struct EnumNames<GamepadButton> {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kNames{
        "a", "b", "x", "y", "back", "start", "dpad_up", "dpad_down", "dpad_left", "dpad_right"};
};

/// The axes of a game controller's left stick; values run from -1 to 1, x to the right, y down.
enum class GamepadAxis { LeftX, LeftY, Count };

/// How input scripts name a stick axis.
template <>
struct EnumNames<GamepadAxis> {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kNames{"left_x",
                                                                                                       "left_y"};
};

/// One raw event handed to the input layer, from SDL or from a recorded script.
struct InputEvent {
    enum class Type {
        FingerDown,
        FingerMove,
        FingerUp,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        GamepadAdded,
        GamepadRemoved,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxisMove,
    };
    Type type = Type::MouseDown;
    std::int64_t fingerId = 0;
    Vec2 position{0.0f, 0.0f};  // window pixels, y down
    Key key = Key::Space;
    std::int64_t gamepad = 0;  ///< which controller, for the gamepad events
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;  ///< the axis position, -1 to 1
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
///
/// Something that goes down and comes up again within one frame (a quick tap, a click, a key
/// stroke) is seen as down in that frame and up in the next, so every press is held for at
/// least one frame and its release is never lost.
class Input : public Subsystem {
public:
    /// Touches on the screen this frame, in the order they went down; ended touches stay one frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    /// The number of Touches() this frame.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` of Touches(); asserts that it exists.
    const Touch& GetTouch(int index) const;
    /// The primary pointer button is held: the left mouse button, or any finger on a touch screen.
    bool PrimaryButtonHeld() const;
    /// The primary pointer button went down / up in this frame. Both in one frame means it came
    /// up from an earlier press and went down again.
    bool PrimaryButtonPressed() const { return primaryPressed_; }
    bool PrimaryButtonReleased() const { return primaryReleased_; }  ///< see PrimaryButtonPressed
    /// Where the primary button last went down / came up, window pixels.
    Vec2 PrimaryPressPosition() const { return pressPosition_; }
    Vec2 PrimaryReleasePosition() const { return releasePosition_; }  ///< see PrimaryPressPosition
    /// The last pointer position, window pixels: the mouse, or the first finger still down.
    Vec2 PointerPosition() const { return pointer_; }
    /// `key` went down in this frame.
    bool KeyPressed(Key key) const;
    /// `key` is down now (from the frame it went down to the frame before it came up).
    bool KeyHeld(Key key) const;

    /// `button` went down in this frame on any connected controller.
    bool GamepadButtonPressed(GamepadButton button) const;
    /// `button` is down now on any connected controller (held as keys are: see KeyHeld).
    bool GamepadButtonHeld(GamepadButton button) const;
    /// The left stick of the controller pushed farthest, x right and y down, each -1 to 1;
    /// zero with no controller.
    Vec2 GamepadStick() const;
    /// The controllers connected now: each added and not removed since, or heard from.
    int GamepadCount() const { return static_cast<int>(gamepads_.size()); }
    /// A key or a controller button went down in this frame; a touch or the mouse did not.
    bool AnyKeyOrGamepadPressed() const;

    /// Whether a window point lies over a user-interface element that takes pointer input.
    /// The UI installs the test; without one the answer is false.
    bool IsOverUi(Vec2 windowPoint) const;
    /// Installs the UI's hit test; an empty function removes it.
    void SetUiHitTest(std::function<bool(Vec2)> test) { uiHitTest_ = std::move(test); }

    /// The finger id of the touch that stands for the mouse (see SetMouseActsAsTouch).
    static constexpr std::int64_t kMouseFingerId = -1;
    /// Also reports the left mouse button as a touch with finger id kMouseFingerId, through the
    /// same phases as a finger from press to release, so that code asking for touches can be
    /// played with a mouse on a desktop. Off by default: then the mouse makes no touches.
    void SetMouseActsAsTouch(bool on) { mouseActsAsTouch_ = on; }
    bool MouseActsAsTouch() const { return mouseActsAsTouch_; }

    /// Where the events come from; not owned, null for none.
    void SetSource(InputSource* source) { source_ = source; }
    /// The engine frame whose events were read last (0 before the first).
    std::uint64_t PolledFrame() const { return polledFrame_; }
    /// Reads the frame's events: ends last frame's releases, then applies the new events in order.
    void OnFrameBegin() override;

private:
    struct PendingTouchUp {
        std::int64_t fingerId;
        Vec2 position;
    };

    void StartFrame();
    void Apply(const InputEvent& event);
    void FingerDown(std::int64_t fingerId, Vec2 position);
    void FingerMove(std::int64_t fingerId, Vec2 position);
    void FingerUp(std::int64_t fingerId, Vec2 position);
    void EndTouch(Touch& touch, Vec2 position);
    void MouseDown(Vec2 position);
    void MouseMove(Vec2 position);
    void MouseUp(Vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void GamepadButtonDown(std::int64_t gamepad, GamepadButton button);
    void GamepadButtonUp(std::int64_t gamepad, GamepadButton button);
    void GamepadAxisMove(std::int64_t gamepad, GamepadAxis axis, float value);
    Touch* FindDownTouch(std::int64_t fingerId);
    bool UpIsPending(std::int64_t fingerId) const;
    bool PrimaryDown() const { return mouseDown_ || fingersDown_ > 0; }
    /// Records a press or release when a change of the button state at `position` made one.
    void NoteButtonChange(bool wasDown, Vec2 position);

    InputSource* source_ = nullptr;
    std::function<bool(Vec2)> uiHitTest_;
    std::uint64_t polledFrame_ = 0;

    std::vector<Touch> touches_;
    std::vector<PendingTouchUp> pendingTouchUps_;
    std::optional<std::int64_t> pointerFinger_;  // the finger the pointer follows
    int fingersDown_ = 0;

    bool mouseActsAsTouch_ = false;
    bool mouseDown_ = false;
    bool mouseWentDownThisFrame_ = false;
    std::optional<Vec2> pendingMouseUp_;

    bool primaryPressed_ = false;
    bool primaryReleased_ = false;
    Vec2 pressPosition_{0.0f, 0.0f};
    Vec2 releasePosition_{0.0f, 0.0f};
    Vec2 pointer_{0.0f, 0.0f};

    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyPressed_{};
    std::array<bool, kKeyCount> keyUpPending_{};

    static constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
    struct GamepadState {
        std::int64_t id = 0;
        std::array<bool, kPadButtonCount> held{};
        std::array<bool, kPadButtonCount> pressed{};
        std::array<bool, kPadButtonCount> upPending{};
        Vec2 stick{0.0f, 0.0f};
    };
    GamepadState* FindGamepad(std::int64_t id);
    GamepadState& GamepadOf(std::int64_t id);
    // A controller pulled out takes its held buttons with it.
    void RemoveGamepad(std::int64_t id);
    std::vector<GamepadState> gamepads_;
};

}  // namespace engine
