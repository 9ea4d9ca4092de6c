/*
 * Moves a focus between buttons for players on keys or a gamepad. Update turns input into Commands
 * with Read, gathers the buttons that can take the focus now, sorts them into reading order, finds
 * the focused one again by pointer and lets Apply move, step and click. The list is rebuilt on
 * each such pass; between frames only focused_ and its rect are kept. The ring shows on the first
 * command and hides on a touch or click, or when allowed_ says no.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldOffPresses.h"

namespace engine {

// Leaves lastStick_ alone, so a stick still tilted the same way is no fresh turn and brings the
// ring back only after the repeat delay.
void FocusNavigator::Hide() {
    shown_ = false;
    placedByItself_ = false;
    focused_ = nullptr;
    heldDirection_.reset();
}

std::optional<UiRect> FocusNavigator::FocusedRect() const {
    if (!Shown()) return std::nullopt;
    return focusedRect_;
}

void FocusNavigator::Update(const Input& input, const std::function<std::vector<FocusTarget>()>& gather,
                            float realSeconds) {
    // A player who touches or clicks sees no ring.
    if (input.PrimaryButtonPressed()) return Hide();
    const bool stickTilted = StickDirection(input).has_value();
    // While hidden and idle, no buttons are gathered. Forgetting the last stick direction makes
    // the next tilt count as a new one.
    if (!shown_ && !input.AnyKeyOrGamepadPressed() && !stickTilted) {
        heldDirection_.reset();
        lastStick_.reset();
        return;
    }
    if (allowed_ && !allowed_()) return Hide();

    // Read keeps the repeat timer and the stick memory, so it runs before the returns for an
    // unused key or an empty screen.
    const Commands commands = Read(input, realSeconds);
    if (!shown_ && !commands.any()) return;  // a key the focus does not use
    const std::vector<FocusTarget> ordered = InReadingOrder(gather());
    const bool wasShown = shown_;
    shown_ = true;
    if (ordered.empty()) {
        focused_ = nullptr;  // shown again on the first button that comes
        return;
    }
    const auto current = std::find_if(ordered.begin(), ordered.end(),
                                      [this](const FocusTarget& t) { return focused_ && t.button == focused_.Get(); });
    // Also taken when the focused button has gone from the list. This frame's commands are
    // dropped, so a press cannot click a button the player has not yet seen focused.
    if (!wasShown || current == ordered.end()) {
        FocusOn(ordered.front());  // the first use only shows the ring
        placedByItself_ = true;
        return;
    }
    // Until the player moves it, the focus keeps to the first button: a panel that slides in
    // brings its own first button after the ones already there.
    if (placedByItself_)
        FocusOn(ordered.front());
    else
        focusedRect_ = current->rect;
    // The focused rect must be this frame's by now: Nearest measures from it, and a sliding
    // button's old place could pick the wrong neighbour.
    Apply(commands, ordered);
    // A press alone leaves the flag set; a move clears it even when nothing lies that way.
    if (commands.move || commands.step != 0) placedByItself_ = false;
}

void FocusNavigator::FocusOn(const FocusTarget& target) {
    focused_ = target.button;
    focusedRect_ = target.rect;
}

// Works in the order move, step, press, each starting from what the one before left focused, so a
// press in the same frame clicks the newly focused button. The list must hold the focused button
// and so not be empty, which Update ensures.
void FocusNavigator::Apply(const Commands& commands, const std::vector<FocusTarget>& ordered) {
    if (commands.move)
        if (const FocusTarget* nearest = Nearest(ordered, focusedRect_, *commands.move)) FocusOn(*nearest);
    if (commands.step != 0) {
        const auto count = static_cast<std::ptrdiff_t>(ordered.size());
        const auto at = std::find_if(ordered.begin(), ordered.end(),
                                     [this](const FocusTarget& t) { return t.button == focused_.Get(); });
        // Adding count keeps the sum from going negative: with 3 buttons, back from 0 gives (0 - 1
        // + 3) % 3 = 2, and forward from 2 gives 0.
        const std::ptrdiff_t index = (at - ordered.begin() + commands.step + count) % count;
        FocusOn(ordered[static_cast<std::size_t>(index)]);
    }
    if (commands.press)
        if (Button* button = focused_.Get(); button && !HoldOffPresses::HoldsOffPressesOn(button->GetEntity()))
            button->Click();
}

// --- reading the input -----------------------------------------------------------------------

bool FocusNavigator::Pressed(const Input& input, const FocusControl& control) const {
    return std::any_of(control.keys.begin(), control.keys.end(), [&](Key k) { return input.KeyPressed(k); }) ||
           std::any_of(control.buttons.begin(), control.buttons.end(),
                       [&](GamepadButton b) { return input.GamepadButtonPressed(b); });
}

bool FocusNavigator::Held(const Input& input, const FocusControl& control) const {
    return std::any_of(control.keys.begin(), control.keys.end(), [&](Key k) { return input.KeyHeld(k); }) ||
           std::any_of(control.buttons.begin(), control.buttons.end(),
                       [&](GamepadButton b) { return input.GamepadButtonHeld(b); });
}

// Several directions at once give just one, the first in this order; there are no diagonal moves.
std::optional<FocusNavigator::Direction> FocusNavigator::PressedDirection(const Input& input) const {
    if (Pressed(input, bindings_.up)) return Direction::Up;
    if (Pressed(input, bindings_.down)) return Direction::Down;
    if (Pressed(input, bindings_.left)) return Direction::Left;
    if (Pressed(input, bindings_.right)) return Direction::Right;
    return std::nullopt;
}

std::optional<FocusNavigator::Direction> FocusNavigator::HeldDirection(const Input& input) const {
    if (Held(input, bindings_.up)) return Direction::Up;
    if (Held(input, bindings_.down)) return Direction::Down;
    if (Held(input, bindings_.left)) return Direction::Left;
    if (Held(input, bindings_.right)) return Direction::Right;
    return StickDirection(input);
}

// The stick points the way of its larger tilt, once past the dead zone.
std::optional<FocusNavigator::Direction> FocusNavigator::StickDirection(const Input& input) const {
    if (!bindings_.stickMoves) return std::nullopt;
    const Vec2 stick = input.GamepadStick();
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < bindings_.stickDeadZone) return std::nullopt;
    // A tie falls to the vertical, and y grows downwards: (0.6, -0.6) gives Up.
    if (std::abs(stick.x) > std::abs(stick.y)) return stick.x > 0.0f ? Direction::Right : Direction::Left;
    return stick.y > 0.0f ? Direction::Down : Direction::Up;
}

// A direction moves once as it is pressed (or the stick tilts into it), then again while it is
// held: after the repeat delay and every repeat interval after that.
FocusNavigator::Commands FocusNavigator::Read(const Input& input, float realSeconds) {
    Commands commands;
    const std::optional<Direction> stick = StickDirection(input);
    // A stick held one way turns once; rolling it from right to up turns again without passing the
    // centre.
    const bool stickTurned = stick && stick != lastStick_;
    lastStick_ = stick;
    const std::optional<Direction> pressed = PressedDirection(input);
    const std::optional<Direction> held = HeldDirection(input);
    if (pressed || stickTurned) {
        commands.move = pressed ? pressed : stick;
        heldDirection_ = commands.move;
        heldFor_ = 0.0f;
        nextRepeatAt_ = bindings_.repeatDelay;
    } else if (held && held == heldDirection_) {
        heldFor_ += std::max(realSeconds, 0.0f);
        // With a delay of 0.4 and an interval of 0.1, moves fall due at 0, 0.4, 0.5 and 0.6
        // seconds. Each due time counts from the one before, not from heldFor_, so uneven frames
        // cause no drift; one frame gives at most one move.
        if (heldFor_ >= nextRepeatAt_) {
            commands.move = held;
            // The floor keeps the due time advancing when the interval is 0 or less.
            nextRepeatAt_ += std::max(bindings_.repeatInterval, 0.01f);
        }
    } else {
        // Nothing is held, or the held direction changed without a press, as when one of two held
        // keys is let go: the new one is taken over without a move and waits the full delay.
        heldDirection_ = held;
        heldFor_ = 0.0f;
        nextRepeatAt_ = bindings_.repeatDelay;
    }
    if (Pressed(input, bindings_.next)) {
        const bool backward = std::any_of(bindings_.backward.begin(), bindings_.backward.end(),
                                          [&](Key k) { return input.KeyHeld(k); });
        commands.step = backward ? -1 : 1;
    }
    commands.press = Pressed(input, bindings_.press);
    return commands;
}

// --- where the buttons are -------------------------------------------------------------------

std::vector<FocusTarget> FocusNavigator::InReadingOrder(std::vector<FocusTarget> targets) {
    // The row search below relies on this order: it ends a row at the first centre that lies too
    // low.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const FocusTarget& a, const FocusTarget& b) { return a.rect.Center().y < b.rect.Center().y; });
    std::vector<FocusTarget> ordered;
    ordered.reserve(targets.size());
    auto rowStart = targets.begin();
    while (rowStart != targets.end()) {
        const float rowTop = rowStart->rect.Center().y;
        const float reach = rowStart->rect.size.y * 0.5f;
        // A row reaches half its first button's height below that button's centre: with centre 100
        // and height 80, a centre at 140 belongs and one at 150 starts the next row. Measuring
        // from the first button keeps a staircase of buttons from chaining into one row.
        auto rowEnd = std::find_if(rowStart, targets.end(),
                                   [&](const FocusTarget& t) { return t.rect.Center().y > rowTop + reach; });
        std::stable_sort(rowStart, rowEnd, [](const FocusTarget& a, const FocusTarget& b) {
            return a.rect.Center().x < b.rect.Center().x;
        });
        ordered.insert(ordered.end(), rowStart, rowEnd);
        rowStart = rowEnd;
    }
    return ordered;
}

// Returns null when nothing lies that way, and the focus then stays put. The result points into
// the list, so it is good only while that list lives.
const FocusTarget* FocusNavigator::Nearest(const std::vector<FocusTarget>& targets, const UiRect& from,
                                           Direction direction) {
    const Vec2 start = from.Center();
    const FocusTarget* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const FocusTarget& target : targets) {
        const Vec2 d = target.rect.Center() - start;
        float ahead = 0.0f;
        float aside = 0.0f;
        switch (direction) {
            case Direction::Up:
                ahead = -d.y, aside = std::abs(d.x);
                break;
            case Direction::Down:
                ahead = d.y, aside = std::abs(d.x);
                break;
            case Direction::Left:
                ahead = -d.x, aside = std::abs(d.y);
                break;
            case Direction::Right:
                ahead = d.x, aside = std::abs(d.y);
                break;
        }
        if (ahead < 1.0f) continue;  // itself, beside it, or behind
        // Sideways distance counts double, so a button straight on beats a nearer one off to the
        // side: going down, (0, 100) away costs 100 and (40, 50) away costs 50 + 80 = 130. On
        // equal cost the earlier in the list wins.
        const float cost = ahead + 2.0f * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = &target;
        }
    }
    return best;
}

}  // namespace engine
