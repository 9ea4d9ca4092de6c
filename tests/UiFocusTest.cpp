/*
 * Runs the engine frame by frame with scripted key, finger and controller events, then checks
 * which button holds the focus and how often each button was clicked. The fixture lays out named
 * buttons, binds the focus keys and counts clicks by name. Its helpers schedule an event for the
 * next frame and run past it, so a check right after a helper sees the outcome; a test that adds
 * events to the script itself has to call RunTo as well. The ring test also draws the UI offscreen
 * and reads pixels back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/HoldOffPresses.h"
#include "engine/ui/Image.h"

// The keyboard and controller focus of the engine's UI, and the panels that hold presses off.
namespace {

using engine::FocusNavigator;
using engine::GamepadButton;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using Direction = FocusNavigator::Direction;

InputEvent KeyEvent(InputEvent::Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

// The finger id ties a press to its release: the hold-off test passes 9 to both so that they count
// as one touch.
InputEvent FingerEvent(InputEvent::Type type, Vec2 at, std::int64_t finger = 3) {
    InputEvent event;
    event.type = type;
    event.fingerId = finger;
    event.position = at;
    return event;
}

// A plus of five buttons (the middle row a little uneven, as laid out by hand) and three that
// cannot be pressed: one switched off, one not interactable, one under a cover.
//
//              Top
//   Left     Middle     Right
//   Off      Bottom     Covered
struct UiFocusTest : ui_testing::UiFixture {
    // Initialised before the constructor body runs, which AddButton relies on when no parent is
    // given.
    engine::Entity& canvas = AddCanvas("Canvas");
    // A name gets an entry at its first click, so an empty map means that nothing was clicked.
    // Reading a missing name with [] adds it with 0.
    std::map<std::string, int> clicks;
    std::map<std::string, engine::Button*> buttons;

    UiFocusTest() {
        AddButton("Top", {300, 100});
        AddButton("Left", {100, 400});
        AddButton("Middle", {300, 410});
        AddButton("Right", {500, 395});
        AddButton("Bottom", {300, 700});
        AddButton("Hidden", {300, 900}).GetEntity().SetActive(false);
        AddButton("Off", {100, 700}).Interactable = false;
        AddButton("Covered", {500, 700});
        // Spans (480, 680) to (640, 780), 20 units past the Covered button on every side, and is
        // added after it, so it lies on top.
        engine::Entity& cover = AddElement("Cover", canvas, {480, 680}, {160, 100});
        cover.AddComponent<engine::Image>().RaycastTarget = true;

        // Each action lists its keys, then its controller buttons; `backward` is the key that
        // turns `next` around while it is held.
        engine::FocusBindings bindings;
        bindings.up = {{Key::Up}, {GamepadButton::DpadUp}};
        bindings.down = {{Key::Down}, {GamepadButton::DpadDown}};
        bindings.left = {{Key::Left}, {}};
        bindings.right = {{Key::Right}, {}};
        bindings.next = {{Key::Tab}, {}};
        bindings.backward = {Key::Shift};
        bindings.press = {{Key::Enter}, {GamepadButton::A}};
        ui.Focus().SetBindings(bindings);
    }

    // Without a parent the button goes on the canvas. The listener copies `name`, as the parameter
    // may refer to a temporary that is gone by the time of a click.
    engine::Button& AddButton(const std::string& name, Vec2 topLeft, engine::Entity* parent = nullptr) {
        engine::Entity& entity = AddElement(name, parent ? *parent : canvas, topLeft, {120, 60});
        entity.AddComponent<engine::Image>();
        auto& button = entity.AddComponent<engine::Button>();
        button.AddListener([this, name] { ++clicks[name]; });
        buttons[name] = &button;
        return button;
    }

    std::string Focused() const {
        const engine::Button* button = ui.Focus().Focused();
        return button ? button->GetEntity().Name() : "(none)";
    }
    std::uint64_t Frame() const { return engine.GetClock().frameCount; }
    // Strikes `key` in the next frame and runs it and one more.
    void Strike(Key key) {
        script.Key(Frame() + 1, key);
        RunTo(Frame() + 2);
    }
    // Takes three frames, or 0.05 s, and Strike takes two; the hold-off test counts on these
    // lengths.
    void Tap(Vec2 at) {
        script.Tap(Frame() + 1, at);
        RunTo(Frame() + 3);
    }
};

std::vector<std::string> Names(const std::vector<engine::FocusTarget>& targets) {
    std::vector<std::string> names;
    for (const auto& target : targets) names.push_back(target.button->GetEntity().Name());
    return names;
}

// Left, Middle and Right start at 400, 410 and 395. Sorted by height alone Right would come first,
// but the 15 units between them are small beside a height of 60, so they must read as one row from
// left to right.
TEST_F(UiFocusTest, OnlyButtonsAFingerCouldPressAreTargetsAndTheyAreReadRowByRow) {
    RunTo(1);
    const auto targets = ui.FocusTargets();
    EXPECT_EQ(Names(FocusNavigator::InReadingOrder(targets)),
              (std::vector<std::string>{"Top", "Left", "Middle", "Right", "Bottom"}));
    // A panel faded out entirely, or one that lets taps through, offers nothing either.
    auto& group = canvas.AddComponent<engine::FadingGroup>();
    group.Alpha = 0.0f;
    EXPECT_TRUE(ui.FocusTargets().empty());
    // Made opaque again so that the next check depends on BlocksRaycasts alone.
    group.Alpha = 1.0f;
    group.BlocksRaycasts = false;
    EXPECT_TRUE(ui.FocusTargets().empty());
}

TEST_F(UiFocusTest, EachDirectionGoesToTheNearestButtonThatWay) {
    RunTo(1);
    const auto targets = ui.FocusTargets();
    const auto rectOf = [&](const std::string& name) {
        for (const auto& t : targets)
            if (t.button == buttons[name]) return t.rect;
        // Throwing ends the test for a name that is no target, instead of measuring from a made-up
        // rectangle.
        throw std::runtime_error(name + " is no target");
    };
    struct Case {
        const char* from;
        Direction direction;
        const char* to;  // null: nothing that way
    };
    // Up from Left is the telling case: Right starts 5 units higher than Left, but the answer has
    // to be Top, 300 units up and 200 to the side.
    const std::vector<Case> cases{
        {"Middle", Direction::Up, "Top"},     {"Middle", Direction::Down, "Bottom"},
        {"Middle", Direction::Left, "Left"},  {"Middle", Direction::Right, "Right"},
        {"Left", Direction::Right, "Middle"}, {"Right", Direction::Left, "Middle"},
        {"Left", Direction::Up, "Top"},       {"Top", Direction::Up, nullptr},
        {"Bottom", Direction::Down, nullptr}, {"Left", Direction::Left, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(static_cast<int>(c.direction)));
        const engine::FocusTarget* nearest = FocusNavigator::Nearest(targets, rectOf(c.from), c.direction);
        if (!c.to) {
            EXPECT_EQ(nearest, nullptr);
            continue;
        }
        // An assertion rather than an expectation, since the next line dereferences the pointer.
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->button, buttons[c.to]);
    }
}

TEST_F(UiFocusTest, KeysShowMoveAndPressTheFocusAndAPointerHidesIt) {
    RunTo(1);
    EXPECT_EQ(Focused(), "(none)");
    Strike(Key::F);
    EXPECT_EQ(Focused(), "(none)") << "a key the focus does not use shows nothing";
    struct Step {
        Key key;
        const char* focused;
    };
    // Each step starts where the one before left the focus. Tab follows reading order, so it goes
    // from Right to Bottom and wraps from there to Top; Up from Top finds nothing and stays.
    const std::vector<Step> steps{
        {Key::Enter, "Top"},  // the first use shows the ring and presses nothing
        {Key::Down, "Middle"}, {Key::Right, "Right"}, {Key::Tab, "Bottom"}, {Key::Tab, "Top"},
        {Key::Up, "Top"},     {Key::Left, "Left"},   {Key::Right, "Middle"},
    };
    for (const Step& step : steps) {
        Strike(step.key);
        EXPECT_EQ(Focused(), step.focused);
    }
    // The first step struck Enter, so the empty map also proves that showing the ring pressed
    // nothing.
    EXPECT_TRUE(clicks.empty()) << "moving clicks nothing";
    Strike(Key::Enter);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Middle", 1}}));

    // Shift goes down in the same frame as Tab and is released after Strike, so it is held for the
    // whole key stroke.
    script.Add(Frame() + 1, KeyEvent(InputEvent::Type::KeyDown, Key::Shift));
    Strike(Key::Tab);
    EXPECT_EQ(Focused(), "Left") << "Shift+Tab goes back";
    script.Add(Frame() + 1, KeyEvent(InputEvent::Type::KeyUp, Key::Shift));

    // The focused button goes away: the focus goes to the first one left.
    buttons["Top"]->GetEntity().SetActive(false);
    // Left has the focus here. With Top gone too, the first button in reading order is Middle.
    buttons["Left"]->GetEntity().SetActive(false);
    RunTo(Frame() + 1);
    EXPECT_EQ(Focused(), "Middle");

    Tap({10, 10});
    EXPECT_EQ(Focused(), "(none)") << "a pointer hides it";
    // Had this key moved the focus as well as shown it, the result would be Bottom.
    Strike(Key::Down);
    EXPECT_EQ(Focused(), "Middle") << "shown again where the first button is, without moving";
}

TEST_F(UiFocusTest, TheFocusIsUsedOnlyWhereTheGameAllowsIt) {
    bool allowed = false;
    // Captured by reference, so assigning `allowed` later changes the answer without another
    // SetAllowed call.
    ui.Focus().SetAllowed([&] { return allowed; });
    RunTo(1);
    Strike(Key::Down);
    Strike(Key::Enter);
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_TRUE(clicks.empty());
    allowed = true;
    // Landing on Top shows that the earlier Down was not remembered; otherwise this one would move
    // on to Middle.
    Strike(Key::Down);
    EXPECT_EQ(Focused(), "Top");
    allowed = false;
    RunTo(Frame() + 1);
    EXPECT_EQ(Focused(), "(none)") << "taken away at once";
}

TEST_F(UiFocusTest, TheControllerMovesAndPressesLikeTheKeys) {
    RunTo(1);
    const auto pad = [&](GamepadButton button) {
        script.GamepadPress(Frame() + 1, button);
        RunTo(Frame() + 2);
    };
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "Top");
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "Middle");
    pad(GamepadButton::A);
    EXPECT_EQ(clicks["Middle"], 1);
}

// Drawn over everything, around the focused button, only while it is shown.
TEST_F(UiFocusTest, TheRingIsDrawnAroundTheFocusedButtonOnly) {
    engine::FocusRingStyle style;
    style.band = engine::Color::Hex(0xFF0000FF);
    ui.Focus().SetRingStyle(style);
    RunTo(1);
    // Just outside the band of a ring around Middle (300, 410)–(420, 470): edge, then band.
    const int bandY = 410 - static_cast<int>(style.gap + style.edgeWidth + style.bandWidth * 0.5f);
    // Limits instead of an exact match leave room for blending.
    const auto redAt = [&](int x, int y) {
        const SDL_Color c = screen.Pixel(x, y);
        return c.r > 200 && c.g < 60 && c.b < 60;
    };
    screen.Draw(ui);
    EXPECT_FALSE(redAt(360, bandY)) << "no ring before a key is used";
    // The first Down shows the ring at Top, the second moves it to Middle.
    Strike(Key::Down);
    Strike(Key::Down);
    ASSERT_EQ(Focused(), "Middle");
    // Pixel reads what was drawn last, so the UI is drawn again after each change of focus.
    screen.Draw(ui);
    EXPECT_TRUE(redAt(360, bandY)) << "above it";
    // The distance from the button's top edge at 410 up to bandY, mirrored below its bottom edge
    // at 470. The next check measures the same distance up from Top's edge at 100.
    EXPECT_TRUE(redAt(360, 470 + (410 - bandY))) << "below it";
    EXPECT_FALSE(redAt(360, 100 - (410 - bandY))) << "not around Top";
    Tap({10, 10});
    screen.Draw(ui);
    EXPECT_FALSE(redAt(360, bandY)) << "gone with a tap";
}

TEST_F(UiFocusTest, TheWayBackIsTheMarkedButtonAFingerCouldPressOnTop) {
    RunTo(1);
    EXPECT_EQ(engine::BackButton::Reachable(ui), nullptr) << "none marked";
    buttons["Covered"]->GetEntity().AddComponent<engine::BackButton>();
    EXPECT_EQ(engine::BackButton::Reachable(ui), nullptr) << "marked, but under a cover";
    buttons["Left"]->GetEntity().AddComponent<engine::BackButton>();
    EXPECT_EQ(engine::BackButton::Reachable(ui), buttons["Left"]);
    // Fills the 720 × 1200 canvas above the earlier buttons, so Left stays marked but can no
    // longer be pressed.
    engine::Entity& panel = AddElement("Panel", canvas, {0, 0}, {720, 1200});
    panel.AddComponent<engine::Image>().RaycastTarget = true;
    AddButton("Close", {20, 20}, &panel).GetEntity().AddComponent<engine::BackButton>();
    EXPECT_EQ(engine::BackButton::Reachable(ui), buttons["Close"]) << "the panel on top has its own";
}

// A panel that comes up by itself takes no press begun in its first Seconds: not a finger that
// was down before it came, not a tap begun while it comes in, not a key; afterwards it does,
// and each time it is shown again the count starts afresh.
TEST_F(UiFocusTest, APanelHoldsOffPressesBegunBeforeItHasBeenShownForItsSeconds) {
    engine::Entity& panel = AddElement("Panel", canvas, {0, 0}, {720, 1200});
    panel.AddComponent<engine::Image>().RaycastTarget = true;
    auto& holdOff = panel.AddComponent<engine::HoldOffPresses>();
    EXPECT_FLOAT_EQ(holdOff.Seconds, 0.6f) << "the default: a little past a panel's fade";
    // Spans (300, 600) to (420, 660), so its middle is `onAgain`. The panel covers the fixture's
    // other buttons, which leaves this one as the target for the focus.
    AddButton("Again", {300, 600}, &panel);
    panel.SetActive(false);
    const Vec2 onAgain{360, 630};
    RunTo(1);

    script.Add(Frame() + 1, FingerEvent(InputEvent::Type::FingerDown, onAgain, 9));  // down in play
    RunTo(Frame() + 2);
    panel.SetActive(true);
    // 60 frames are a full second, well past 0.6 s, so the release is refused because of when the
    // press began.
    RunTo(Frame() + 60);
    script.Add(Frame() + 1, FingerEvent(InputEvent::Type::FingerUp, onAgain, 9));
    RunTo(Frame() + 2);
    EXPECT_EQ(clicks["Again"], 0) << "a finger down before the panel came";

    // Hiding and showing with no frame in between is enough to restart the count.
    panel.SetActive(false);
    panel.SetActive(true);
    RunTo(Frame() + 18);  // 0.3 s
    Tap(onAgain);
    EXPECT_EQ(clicks["Again"], 0) << "a tap begun at 0.3 s";
    // The focus may be shown while presses are held off. It has to be shown first, or Enter would
    // merely bring up the ring and the check would prove nothing.
    Strike(Key::Down);
    ASSERT_EQ(Focused(), "Again");
    Strike(Key::Enter);
    EXPECT_EQ(clicks["Again"], 0) << "a key at 0.4 s";
    // Since the panel was shown, 18 + 3 + 2 + 2 frames have run; 15 more make 40, or 0.67 s.
    RunTo(Frame() + 15);  // past 0.6 s
    Tap(onAgain);
    EXPECT_EQ(clicks["Again"], 1) << "a tap begun after 0.6 s";
    // The tap hid the focus, so Down has to show it again before Enter can press.
    Strike(Key::Down);
    Strike(Key::Enter);
    EXPECT_EQ(clicks["Again"], 2) << "a key after 0.6 s";

    panel.SetActive(false);
    panel.SetActive(true);
    RunTo(Frame() + 1);
    Tap(onAgain);
    EXPECT_EQ(clicks["Again"], 2) << "shown again, held off again";
    // Takes effect on a panel already shown: the next tap begins about 0.08 s after it appeared.
    holdOff.Seconds = 0.0f;
    Tap(onAgain);
    EXPECT_EQ(clicks["Again"], 3) << "no seconds, nothing held off";
}

}  // namespace
