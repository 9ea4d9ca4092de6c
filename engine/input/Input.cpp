/*
 * Turns the raw events of a frame into the touch, pointer, button and key state that the rest of
 * the frame reads. OnFrameBegin first ages the old state in StartFrame, then passes the source's
 * events through Apply in order. A release that arrives in the same frame as its press is parked
 * in a pending member and carried out by the next StartFrame. Mouse and fingers share one primary
 * button, whose edges NoteButtonChange finds by comparing the state before and after a change.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/Time.h"

namespace engine {
namespace {

std::size_t KeyIndex(Key key) {
    const auto index = static_cast<std::size_t>(key);
    assert(index < static_cast<std::size_t>(Key::Count) && "not a key");
    return index;
}

}  // namespace

const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "no touch with that index in this frame");
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::PrimaryButtonHeld() const { return PrimaryDown(); }

bool Input::KeyPressed(Key key) const { return keyPressed_[KeyIndex(key)]; }

bool Input::KeyHeld(Key key) const { return keyHeld_[KeyIndex(key)]; }

bool Input::IsOverUi(Vec2 windowPoint) const { return uiHitTest_ && uiHitTest_(windowPoint); }

void Input::OnFrameBegin() {
    polledFrame_ = Time::FrameCount();
    StartFrame();
    // Without a source the old state has still been aged, so parked releases happen and one-frame
    // flags clear.
    if (!source_) return;
    for (const InputEvent& event : source_->Poll(polledFrame_)) Apply(event);
}

// Last frame's ended touches vanish, the rest stand still until an event moves them, and the
// releases held back from last frame happen now.
void Input::StartFrame() {
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // This and the flag resets must come before the parked releases below, which set Ended phases
    // and primaryReleased_ anew.
    for (Touch& touch : touches_) touch.phase = TouchPhase::Stationary;
    primaryPressed_ = false;
    primaryReleased_ = false;
    keyPressed_.fill(false);

    // The member has to be empty before new events are applied, since UpIsPending makes FingerMove
    // and FingerUp ignore a finger that is listed there.
    auto touchUps = std::move(pendingTouchUps_);
    pendingTouchUps_.clear();
    for (const PendingTouchUp& up : touchUps)
        if (Touch* touch = FindDownTouch(up.fingerId)) EndTouch(*touch, up.position);

    // MouseUp would park the release again if this flag were still set, and would return early if
    // pendingMouseUp_ were still filled; hence the reset and the exchange before the call.
    mouseWentDownThisFrame_ = false;
    if (pendingMouseUp_) {
        const Vec2 position = *std::exchange(pendingMouseUp_, std::nullopt);
        MouseUp(position);
    }

    // A key that went down and up in frame 5 reads as pressed and held in 5, and as neither in 6
    // unless it is pressed again.
    for (std::size_t k = 0; k < kKeyCount; ++k)
        if (std::exchange(keyUpPending_[k], false)) keyHeld_[k] = false;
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
    }
}

// --- fingers ---------------------------------------------------------------------------------

void Input::FingerDown(std::int64_t fingerId, Vec2 position) {
    // A second "down" for a finger already down is only news about where it is.
    if (FindDownTouch(fingerId)) {
        FingerMove(fingerId, position);
        return;
    }
    touches_.push_back({fingerId, TouchPhase::Began, position});
    // Taken before the count changes, so that NoteButtonChange can tell the first finger down from
    // a later one.
    const bool wasDown = PrimaryDown();
    ++fingersDown_;
    if (!pointerFinger_) pointerFinger_ = fingerId;
    if (pointerFinger_ == fingerId) pointer_ = position;
    NoteButtonChange(wasDown, position);
}

void Input::FingerMove(std::int64_t fingerId, Vec2 position) {
    Touch* touch = FindDownTouch(fingerId);
    if (!touch || UpIsPending(fingerId)) return;
    // Began outlasts a move in the same frame: FingerUp reads it as the sign that the finger
    // landed this frame.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    touch->position = position;
    if (pointerFinger_ == fingerId) pointer_ = position;
}

void Input::FingerUp(std::int64_t fingerId, Vec2 position) {
    Touch* touch = FindDownTouch(fingerId);
    if (!touch || UpIsPending(fingerId)) return;
    if (touch->phase == TouchPhase::Began) {
        pendingTouchUps_.push_back({fingerId, position});
        return;
    }
    EndTouch(*touch, position);
}

void Input::EndTouch(Touch& touch, Vec2 position) {
    touch.phase = TouchPhase::Ended;
    touch.position = position;
    const bool wasDown = PrimaryDown();
    --fingersDown_;
    if (pointerFinger_ == touch.fingerId) {
        pointer_ = position;
        pointerFinger_.reset();
        // The touch is already marked Ended, so the pointer passes to the earliest other touch
        // still down. pointer_ itself stays at the lift position until a later event moves it.
        for (const Touch& other : touches_)
            if (other.phase != TouchPhase::Ended && other.phase != TouchPhase::Canceled) {
                pointerFinger_ = other.fingerId;
                break;
            }
    }
    NoteButtonChange(wasDown, position);
}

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
    // Looked up whatever mouseActsAsTouch_ says now, so a touch begun before the setting was
    // turned off still ends. fingersDown_ is left alone because MouseDown never raised it.
    if (Touch* touch = FindDownTouch(kMouseFingerId)) {
        touch->phase = TouchPhase::Ended;
        touch->position = position;
    }
    NoteButtonChange(wasDown, position);
}

// With two fingers, down A, down B, up A, up B gives one press at A's position and one release at
// B's: the middle steps leave PrimaryDown() true.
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
    // keyPressed_ is true only in the frame of the press, so it decides whether the release waits
    // for the next StartFrame.
    if (keyPressed_[k])
        keyUpPending_[k] = true;
    else
        keyHeld_[k] = false;
}

}  // namespace engine
