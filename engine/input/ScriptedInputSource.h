#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// A recorded list of (frame, event) pairs played back by frame number, for tests and
/// headless runs. Events of one frame come out in the order they were added.
///
/// Script files are JSON:
///     {"format": 1, "events": [{"frame": 10, "type": "finger_down", "finger": 1, "x": 300, "y": 600}, ...]}
/// with types finger_down / finger_move / finger_up (finger, x, y), mouse_down / mouse_up /
/// mouse_move (x, y), key_down / key_up (key: "space", "f", "r", "escape", "f11", "enter", "tab",
/// "shift", "up", "down", "left", "right", "w", "back") and the game controller's events, each
/// with the controller's number (gamepad, 0 or more): gamepad_added / gamepad_removed,
/// gamepad_button_down / gamepad_button_up (button: "a", "b", "x", "y", "back", "start",
/// "dpad_up", "dpad_down", "dpad_left", "dpad_right") and gamepad_axis (axis: "left_x" or
/// "left_y"; value from -1 to 1, x to the right and y down).
/// x and y are pixels of the window, from its top left corner, as SDL reports touches and the
/// mouse (the headless window is 450 x 750 unless the game is told otherwise).
class ScriptedInputSource : public InputSource {
public:
    /// The largest script file or text read: parsing costs about ten times the text in memory,
    /// and the largest script the project plays is under a kilobyte (an hour of one event a
    /// frame at 60 a second is some 15 MB).
    static constexpr std::uintmax_t kMostScriptBytes = 16 * 1024 * 1024;
    /// The most events a script may hold: an hour of one event a frame at 60 a second.
    static constexpr std::size_t kMostScriptEvents = 60 * 60 * 60;

    /// Reads a script file. Bad data logs one line naming the file and the field, and gives
    /// nothing; so does a file over kMostScriptBytes, found before it is read.
    static std::optional<ScriptedInputSource> Load(const std::filesystem::path& file);
    /// Reads a script from JSON text; `sourceName` stands for the file in messages.
    static std::optional<ScriptedInputSource> Parse(std::string_view json, std::string_view sourceName);

    /// Adds one event in `frame` (frames count from 1), after the ones already there.
    void Add(std::uint64_t frame, const InputEvent& event);
    /// A finger down at `frame` and up at the next frame. `fingerId` 0 picks a new id.
    void Tap(std::uint64_t frame, Vec2 point, std::int64_t fingerId = 0);
    /// A finger down at `fromFrame` and up at `toFrame` (which must come later), not moving.
    void Hold(std::uint64_t fromFrame, std::uint64_t toFrame, Vec2 point, std::int64_t fingerId = 0);
    /// The left mouse button down at `fromFrame` and up at `toFrame` (later), at `point`.
    void MouseHold(std::uint64_t fromFrame, std::uint64_t toFrame, Vec2 point = Vec2(360.0f, 600.0f));
    /// `key` down at `frame` and up at the next frame.
    void Key(std::uint64_t frame, engine::Key key);
    /// `button` of controller `gamepad` down at `frame` and up at the next frame.
    void GamepadPress(std::uint64_t frame, GamepadButton button, std::int64_t gamepad = 0);
    /// Controller `gamepad` plugged in (or, with `connected` false, pulled out) at `frame`.
    void GamepadConnection(std::uint64_t frame, bool connected, std::int64_t gamepad = 0);

    /// The last frame that has an event, or 0 for an empty script.
    std::uint64_t LastFrame() const;
    /// The script as text Parse reads back to the same events, frame by frame in order; each
    /// event holds only the fields its type reads.
    std::string ToJson() const;
    /// The events recorded for `frame`, in the order added; they stay in the script.
    std::vector<InputEvent> Poll(std::uint64_t frame) override;

private:
    std::int64_t ChooseFinger(std::int64_t fingerId);

    std::map<std::uint64_t, std::vector<InputEvent>> events_;
    std::int64_t nextFinger_ = 1;
};

}  // namespace engine
