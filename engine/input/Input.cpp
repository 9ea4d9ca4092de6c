/*
 * Turns the events polled from source_ into state that stays readable for a whole frame: touches,
 * one primary button shared by fingers and mouse, keys and gamepads. OnFrameBegin first runs
 * StartFrame to clear last frame's news, then Apply for each event in order. A release arriving in
 * the same frame as its press is held back until the next StartFrame, so code that looks once a
 * frame still sees the button down. Finger and mouse changes meet in NoteButtonChange, which
 * compares PrimaryDown() before and after.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Time.h"

namespace engine {
namespace {

// Key::Count marks the end of the range and is not a key itself. A negative value would wrap to a
// huge size_t, so the one upper bound catches it as well.
std::size_t KeyIndex(Key key) {
    const auto index = static_cast<std::size_t>(key);
    assert(index < static_cast<std::size_t>(Key::Count) && "not a key");
    return index;
}

std::size_t PadButtonIndex(GamepadButton button) {
    const auto index = static_cast<std::size_t>(button);
    assert(index < static_cast<std::size_t>(GamepadButton::Count) && "not a gamepad button");
    return index;
}

}  // namespace

// Valid indices run from 0 to TouchCount() - 1 and hold for the current frame only: StartFrame
// erases ended touches, which shifts later ones down. Follow a touch across frames by its fingerId
// instead.
const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "no touch with that index in this frame");
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::PrimaryButtonHeld() const { return PrimaryDown(); }

bool Input::KeyPressed(Key key) const { return keyPressed_[KeyIndex(key)]; }

bool Input::KeyHeld(Key key) const { return keyHeld_[KeyIndex(key)]; }

bool Input::GamepadButtonPressed(GamepadButton button) const {
    const std::size_t b = PadButtonIndex(button);
    return std::any_of(gamepads_.begin(), gamepads_.end(), [b](const GamepadState& pad) { return pad.pressed[b]; });
}

bool Input::GamepadButtonHeld(GamepadButton button) const {
    const std::size_t b = PadButtonIndex(button);
    return std::any_of(gamepads_.begin(), gamepads_.end(), [b](const GamepadState& pad) { return pad.held[b]; });
}

// The stick pushed farthest from its centre wins, so an idle controller cannot mask one in use:
// (0.3, 0) and (0, -0.8) give (0, -0.8). A tie goes to the earlier controller, and none connected
// gives zero. Axes are clamped separately, so the length can reach about 1.41 at (1, 1).
Vec2 Input::GamepadStick() const {
    Vec2 farthest{0.0f, 0.0f};
    for (const GamepadState& pad : gamepads_)
        if (glm::length(pad.stick) > glm::length(farthest)) farthest = pad.stick;
    return farthest;
}

bool Input::AnyKeyOrGamepadPressed() const {
    if (std::find(keyPressed_.begin(), keyPressed_.end(), true) != keyPressed_.end()) return true;
    return std::any_of(gamepads_.begin(), gamepads_.end(), [](const GamepadState& pad) {
        return std::find(pad.pressed.begin(), pad.pressed.end(), true) != pad.pressed.end();
    });
}

// Without a hit test installed, no point counts as over the UI.
bool Input::IsOverUi(Vec2 windowPoint) const { return uiHitTest_ && uiHitTest_(windowPoint); }

void Input::OnFrameBegin() {
    polledFrame_ = Time::FrameCount();
    // Runs even without a source, so one-frame flags do not linger, and before Poll, so releases
    // held back from last frame come ahead of this frame's events.
    StartFrame();
    if (!source_) return;
    for (const InputEvent& event : source_->Poll(polledFrame_)) Apply(event);
}

// Last frame's ended touches vanish, the rest stand still until an event moves them, and the
// releases held back from last frame happen now.
void Input::StartFrame() {
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) touch.phase = TouchPhase::Stationary;
    // Cleared before the held-back releases are applied below, because EndTouch and MouseUp set
    // primaryReleased_ for the frame now starting.
    primaryPressed_ = false;
    primaryReleased_ = false;
    keyPressed_.fill(false);

    auto touchUps = std::move(pendingTouchUps_);
    pendingTouchUps_.clear();
    for (const PendingTouchUp& up : touchUps)
        if (Touch* touch = FindDownTouch(up.fingerId)) EndTouch(*touch, up.position);

    // This flag and the pending position must both be reset before MouseUp is called, since either
    // one would make it return without letting go of the button.
    mouseWentDownThisFrame_ = false;
    if (pendingMouseUp_) {
        const Vec2 position = *std::exchange(pendingMouseUp_, std::nullopt);
        MouseUp(position);
    }

    for (std::size_t k = 0; k < kKeyCount; ++k)
        if (std::exchange(keyUpPending_[k], false)) keyHeld_[k] = false;
    for (GamepadState& pad : gamepads_) {
        pad.pressed.fill(false);
        for (std::size_t b = 0; b < kPadButtonCount; ++b)
            if (std::exchange(pad.upPending[b], false)) pad.held[b] = false;
    }
}

void Input::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::FingerDown:
            FingerDown(event.fingerId, event.position);
            break;
        case InputEvent::Type::FingerMove:
            FingerMove(event.fingerId, event.position);
            break;
        case InputEvent::Type::FingerUp:
            FingerUp(event.fingerId, event.position);
            break;
        case InputEvent::Type::MouseDown:
            MouseDown(event.position);
            break;
        case InputEvent::Type::MouseUp:
            MouseUp(event.position);
            break;
        case InputEvent::Type::MouseMove:
            MouseMove(event.position);
            break;
        case InputEvent::Type::KeyDown:
            KeyDown(event.key);
            break;
        case InputEvent::Type::KeyUp:
            KeyUp(event.key);
            break;
        case InputEvent::Type::GamepadAdded:
            // Called for its side effect: it adds an entry when the id is new, and the returned
            // reference is not needed.
            GamepadOf(event.gamepad);
            break;
        case InputEvent::Type::GamepadRemoved:
            RemoveGamepad(event.gamepad);
            break;
        case InputEvent::Type::GamepadButtonDown:
            GamepadButtonDown(event.gamepad, event.button);
            break;
        case InputEvent::Type::GamepadButtonUp:
            GamepadButtonUp(event.gamepad, event.button);
            break;
        case InputEvent::Type::GamepadAxisMove:
            GamepadAxisMove(event.gamepad, event.axis, event.value);
            break;
    }
}

// --- fingers ---------------------------------------------------------------------------------

void Input::FingerDown(std::int64_t fingerId, Vec2 position) {
    // A second "down" for a finger already down is only news about where it is.
    if (FindDownTouch(fingerId)) {
        // Treated as a move, so the finger is neither listed twice nor counted twice in
        // fingersDown_, which a single up could not undo.
        FingerMove(fingerId, position);
        return;
    }
    touches_.push_back({fingerId, TouchPhase::Began, position});
    const bool wasDown = PrimaryDown();
    ++fingersDown_;
    // The first finger down steers the pointer; later ones get their own touches but leave
    // pointer_ alone.
    if (!pointerFinger_) pointerFinger_ = fingerId;
    if (pointerFinger_ == fingerId) pointer_ = position;
    NoteButtonChange(wasDown, position);
}

void Input::FingerMove(std::int64_t fingerId, Vec2 position) {
    Touch* touch = FindDownTouch(fingerId);
    if (!touch || UpIsPending(fingerId)) return;
    // A touch that moves in its first frame stays Began, or readers would miss its start; only the
    // position changes.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    touch->position = position;
    if (pointerFinger_ == fingerId) pointer_ = position;
}

void Input::FingerUp(std::int64_t fingerId, Vec2 position) {
    Touch* touch = FindDownTouch(fingerId);
    if (!touch || UpIsPending(fingerId)) return;
    // For a tap whose down and up both arrive in frame 10, the touch is Began in frame 10, Ended
    // in frame 11 and gone in frame 12. Until it ends, UpIsPending makes further moves and ups of
    // that finger do nothing.
    if (touch->phase == TouchPhase::Began) {
        pendingTouchUps_.push_back({fingerId, position});
        return;
    }
    EndTouch(*touch, position);
}

// Marks the touch Ended but leaves it in touches_, so readers see the end this frame and
// StartFrame can keep looping over its list. The phase is set first so that the search for a new
// pointer finger skips this touch. The pointer stays at the release position until the finger
// taking over moves.
void Input::EndTouch(Touch& touch, Vec2 position) {
    touch.phase = TouchPhase::Ended;
    touch.position = position;
    const bool wasDown = PrimaryDown();
    --fingersDown_;
    if (pointerFinger_ == touch.fingerId) {
        pointer_ = position;
        pointerFinger_.reset();
        for (const Touch& other : touches_)
            if (other.phase != TouchPhase::Ended && other.phase != TouchPhase::Canceled) {
                pointerFinger_ = other.fingerId;
                break;
            }
    }
    NoteButtonChange(wasDown, position);
}

// Ended touches are skipped because one id can be listed twice: a finger held since an earlier
// frame may lift and land again within a single frame, leaving an Ended entry beside a new Began
// one.
Touch* Input::FindDownTouch(std::int64_t fingerId) {
    for (Touch& touch : touches_)
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            return &touch;
    return nullptr;
}

bool Input::UpIsPending(std::int64_t fingerId) const {
    return std::any_of(pendingTouchUps_.begin(), pendingTouchUps_.end(),
                       [fingerId](const PendingTouchUp& up) { return up.fingerId == fingerId; });
}

// --- mouse -----------------------------------------------------------------------------------

void Input::MouseDown(Vec2 position) {
    pointer_ = position;
    if (mouseDown_) return;
    const bool wasDown = PrimaryDown();
    mouseDown_ = true;
    mouseWentDownThisFrame_ = true;
    if (mouseActsAsTouch_) touches_.push_back({kMouseFingerId, TouchPhase::Began, position});
    NoteButtonChange(wasDown, position);
}

void Input::MouseMove(Vec2 position) {
    pointer_ = position;
    if (!mouseDown_ || pendingMouseUp_) return;
    if (Touch* touch = FindDownTouch(kMouseFingerId)) {
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        touch->position = position;
    }
}

void Input::MouseUp(Vec2 position) {
    pointer_ = position;
    if (!mouseDown_ || pendingMouseUp_) return;
    if (mouseWentDownThisFrame_) {
        pendingMouseUp_ = position;
        return;
    }
    const bool wasDown = PrimaryDown();
    mouseDown_ = false;
    // The mouse's touch is ended by hand rather than through EndTouch, because MouseDown never
    // counted it in fingersDown_. There is no such touch when mouseActsAsTouch_ was off at the
    // press.
    if (Touch* touch = FindDownTouch(kMouseFingerId)) {
        touch->phase = TouchPhase::Ended;
        touch->position = position;
    }
    NoteButtonChange(wasDown, position);
}

// Callers sample PrimaryDown() before changing any state and pass it as wasDown, so only an event
// that flips the shared button is recorded. Press and release can both be set in one frame, as
// when a held mouse button goes up and down again, and each keeps its own position.
void Input::NoteButtonChange(bool wasDown, Vec2 position) {
    const bool isDown = PrimaryDown();
    if (!wasDown && isDown) {
        primaryPressed_ = true;
        pressPosition_ = position;
    } else if (wasDown && !isDown) {
        primaryReleased_ = true;
        releasePosition_ = position;
    }
}

// --- keys ------------------------------------------------------------------------------------

void Input::KeyDown(Key key) {
    const std::size_t k = KeyIndex(key);
    if (keyHeld_[k]) return;  // auto-repeat, or a second down without an up
    keyHeld_[k] = true;
    keyPressed_[k] = true;
}

void Input::KeyUp(Key key) {
    const std::size_t k = KeyIndex(key);
    if (!keyHeld_[k]) return;
    // A key pressed and let go in frame 10 reads as pressed and held in that frame; StartFrame
    // clears both in frame 11. A key pressed in an earlier frame is let go at once.
    if (keyPressed_[k])
        keyUpPending_[k] = true;
    else
        keyHeld_[k] = false;
}

// --- game controllers ------------------------------------------------------------------------

Input::GamepadState* Input::FindGamepad(std::int64_t id) {
    for (GamepadState& pad : gamepads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

// A controller heard from before its "added" (one plugged in before the game started may
// report a button first) counts as connected.
Input::GamepadState& Input::GamepadOf(std::int64_t id) {
    if (GamepadState* pad = FindGamepad(id)) return *pad;
    gamepads_.push_back({});
    gamepads_.back().id = id;
    return gamepads_.back();
}

// Buttons still held vanish with the entry and no release is recorded. A later button press or
// axis move with the same id adds the controller again.
void Input::RemoveGamepad(std::int64_t id) {
    std::erase_if(gamepads_, [id](const GamepadState& pad) { return pad.id == id; });
}

// Held and released as keys are, so a press that comes and goes in one frame is still seen.
void Input::GamepadButtonDown(std::int64_t gamepad, GamepadButton button) {
    GamepadState& pad = GamepadOf(gamepad);
    const std::size_t b = PadButtonIndex(button);
    if (pad.held[b]) return;
    pad.held[b] = true;
    pad.pressed[b] = true;
}

void Input::GamepadButtonUp(std::int64_t gamepad, GamepadButton button) {
    // Looked up without adding, since a release from an unknown controller has nothing to let go
    // of.
    GamepadState* pad = FindGamepad(gamepad);
    const std::size_t b = PadButtonIndex(button);
    if (!pad || !pad->held[b]) return;
    if (pad->pressed[b])
        pad->upPending[b] = true;
    else
        pad->held[b] = false;
}

void Input::GamepadAxisMove(std::int64_t gamepad, GamepadAxis axis, float value) {
    GamepadState& pad = GamepadOf(gamepad);
    // Anything past full tilt (or not a number at all) from a script or a driver is full tilt at most.
    const float clamped = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    // Each event carries one axis, so the other keeps its last value. Axes other than these two
    // leave the stick unchanged.
    if (axis == GamepadAxis::LeftX)
        pad.stick.x = clamped;
    else if (axis == GamepadAxis::LeftY)
        pad.stick.y = clamped;
}

}  // namespace engine
