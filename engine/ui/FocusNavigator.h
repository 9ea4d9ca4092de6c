#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;

/// The keys and controller buttons that make one move of the focus.
struct FocusControl {
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
};

/// What drives the focus: the game chooses its keys; none are bound until it does.
struct FocusBindings {
    FocusControl up, down, left, right;
    /// The next button in reading order (Tab); with one of `backward` held, the one before.
    FocusControl next;
    std::vector<Key> backward;
    /// Presses the focused button.
    FocusControl press;
    /// A controller's left stick also moves the focus, once tilted past the dead zone.
    bool stickMoves = true;
    float stickDeadZone = 0.5f;
    /// A direction held (a key, the d-pad or the stick) moves again after this many real seconds,
    /// then every `repeatInterval`.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.15f;
};

/// How the ring around the focused button looks, in reference pixels: a light band with a
/// dark edge on both sides, `gap` outside the button, its corners as round as it can take.
struct FocusRingStyle {
    Color band = Color::White();
    Color edge{0.04f, 0.12f, 0.2f, 1.0f};
    float bandWidth = 9.0f;
    float edgeWidth = 3.0f;
    float gap = 5.0f;
};

/// A button the focus can go to, and where it is drawn (reference pixels, y down).
struct FocusTarget {
    Button* button = nullptr;
    UiRect rect;
};

/// Moves a keyboard and controller focus over the buttons a player can press. The UiSystem
/// hands it, each frame, the buttons that are live, interactable, shown and not covered by
/// anything (so only those of the topmost panel), and draws the ring it reports.
///
/// The focus is shown only once a bound key or controller button is used, never to a player who
/// only touches or clicks: a pointer press hides it again. The first use only shows it, on the
/// first button in reading order (top to bottom, then left to right), so a key meant for
/// something else presses nothing; after that a direction moves to the nearest button that way,
/// `next` walks the reading order round, and `press` clicks the focused button as a tap would
/// (unless a HoldOffPresses above it holds presses off). A focused button that goes away hands
/// the focus to the first one left; a focus the player has not moved yet stays on whichever
/// button is first, so a panel that comes in bit by bit is entered at its first button.
class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    void SetBindings(FocusBindings bindings) { bindings_ = std::move(bindings); }
    const FocusBindings& Bindings() const { return bindings_; }
    void SetRingStyle(const FocusRingStyle& style) { style_ = style; }
    const FocusRingStyle& RingStyle() const { return style_; }
    /// When the focus may be used at all (the game keeps it out of play, where the same keys
    /// steer the character); asked only in frames where a bound input or the ring is in play.
    /// Empty: always.
    void SetAllowed(std::function<bool()> allowed) { allowed_ = std::move(allowed); }

    /// Reads this frame's input against `targets` (gathered only when `gather` is called) and
    /// moves, shows, hides or presses; `realSeconds` is the frame's unscaled time.
    void Update(const Input& input, const std::function<std::vector<FocusTarget>()>& gather, float realSeconds);

    /// Whether the ring is shown now.
    bool Shown() const { return shown_ && focused_; }
    /// The focused button while the ring is shown, else null.
    Button* Focused() const { return Shown() ? focused_.Get() : nullptr; }
    /// Where the focused button was last seen, while the ring is shown.
    std::optional<UiRect> FocusedRect() const;
    /// Hides the ring and forgets the focus.
    void Hide();

    /// `targets` in reading order: rows from top to bottom (a target whose middle lies within
    /// half its row's first height of it shares the row), each row from left to right.
    static std::vector<FocusTarget> InReadingOrder(std::vector<FocusTarget> targets);
    /// The target nearest `from` that lies in `direction` of it (its middle farther that way),
    /// a sideways step costing twice a step straight on; null when none does.
    static const FocusTarget* Nearest(const std::vector<FocusTarget>& targets, const UiRect& from,
                                      Direction direction);

private:
    struct Commands {
        std::optional<Direction> move;
        int step = 0;  // +1 next, -1 previous
        bool press = false;
        bool any() const { return move || step != 0 || press; }
    };

    bool Pressed(const Input& input, const FocusControl& control) const;
    bool Held(const Input& input, const FocusControl& control) const;
    std::optional<Direction> HeldDirection(const Input& input) const;
    std::optional<Direction> StickDirection(const Input& input) const;
    std::optional<Direction> PressedDirection(const Input& input) const;
    Commands Read(const Input& input, float realSeconds);
    void Apply(const Commands& commands, const std::vector<FocusTarget>& ordered);
    void FocusOn(const FocusTarget& target);

    FocusBindings bindings_;
    FocusRingStyle style_;
    std::function<bool()> allowed_;
    bool shown_ = false;
    bool placedByItself_ = false;  // shown or handed over by the navigator, not moved by the player
    Ref<Button> focused_;
    UiRect focusedRect_;
    std::optional<Direction> heldDirection_;
    std::optional<Direction> lastStick_;
    float heldFor_ = 0.0f;
    float nextRepeatAt_ = 0.0f;
};

}  // namespace engine
