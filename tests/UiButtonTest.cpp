/*
 * Checks how a button reacts to scripted touches and mouse events, to clicks from code, and to
 * whatever lies above it. The fixture builds one button whose listener counts clicks; a test
 * queues input for numbered frames in script, calls RunTo to let those frames pass, and then reads
 * the count and the button's state. Frame numbers keep rising within a test, so later input is
 * queued past the last frame run. The hit test is asked directly, without running frames, and the
 * subsystem order is tested on an engine built by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

// A canvas with one button at (100, 100)–(300, 200) and a plain picture beside it.
struct UiButtonTest : ui_testing::UiFixture {
    int clicks = 0;
    engine::Entity& canvas = AddCanvas("Canvas");
    engine::Entity& buttonEntity = AddElement("Play", canvas, {100, 100}, {200, 100});
    engine::Button& button = buttonEntity.AddComponent<engine::Button>();
    engine::Image& buttonImage = buttonEntity.AddComponent<engine::Image>();

    UiButtonTest() {
        button.AddListener([this] { ++clicks; });
    }

    static constexpr Vec2 kInside{150, 150};
    static constexpr Vec2 kAlsoInside{290, 190};
    static constexpr Vec2 kOutside{400, 150};
};

TEST_F(UiButtonTest, APressAndAReleaseOverTheSameButtonIsOneClick) {
    struct Case {
        const char* name;
        bool mouse;
        Vec2 down;
        Vec2 up;
        bool interactable;
        int expectedClicks;
    };
    const std::vector<Case> cases{
        {"touch inside, lift inside", false, kInside, kAlsoInside, true, 1},
        {"mouse inside, lift inside", true, kInside, kInside, true, 1},
        {"touch inside, lift outside", false, kInside, kOutside, true, 0},
        {"touch outside, lift inside", false, kOutside, kInside, true, 0},
        {"mouse inside, lift outside", true, kInside, kOutside, true, 0},
        {"not interactable", false, kInside, kInside, false, 0},
    };
    // One button serves the whole table, so each row gets four frames of its own. The first row
    // presses at 1, moves at 2, lifts at 3 and is checked at 4; the next one starts at 5.
    std::uint64_t frame = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button.Interactable = c.interactable;
        const InputEvent::Type down = c.mouse ? InputEvent::Type::MouseDown : InputEvent::Type::FingerDown;
        const InputEvent::Type up = c.mouse ? InputEvent::Type::MouseUp : InputEvent::Type::FingerUp;
        const InputEvent::Type move = c.mouse ? InputEvent::Type::MouseMove : InputEvent::Type::FingerMove;
        script.Add(frame, {down, 5, c.down, engine::Key::Space});
        script.Add(frame + 1, {move, 5, c.up, engine::Key::Space});
        script.Add(frame + 2, {up, 5, c.up, engine::Key::Space});
        RunTo(frame + 1);
        // The move has run by now as well, yet the button is expected to be pressed even with the
        // pointer at kOutside: the press stays with the button where it began until the lift.
        EXPECT_EQ(button.IsPressed(), c.interactable && c.down == kInside) << "pressed while held";
        EXPECT_EQ(clicks, 0) << "nothing clicks before the release";
        RunTo(frame + 3);
        EXPECT_EQ(clicks, c.expectedClicks);
        EXPECT_FALSE(button.IsPressed());
        frame += 4;
    }
}

TEST_F(UiButtonTest, AQuickTapWithinOneFrameStillClicks) {
    // Both events fall in frame 2, so no frame ends with the finger down. A button that compared
    // only the pointer's state from frame to frame would miss this tap.
    script.Add(2, {InputEvent::Type::FingerDown, 1, kInside, engine::Key::Space});
    script.Add(2, {InputEvent::Type::FingerUp, 1, kInside, engine::Key::Space});
    RunTo(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ListenersRunInOrderAndAFailingOneDoesNotStopTheRest) {
    std::vector<std::string> calls;
    button.RemoveAllListeners();
    button.AddListener([&] { calls.push_back("first"); });
    button.AddListener([&] { throw std::runtime_error("boom"); });
    button.AddListener([&] { calls.push_back("third"); });
    engine::LogCapture log;
    script.Tap(1, kInside);
    RunTo(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // The exception's text ends up in the log behind the entity's path and does not escape from
    // RunTo.
    EXPECT_TRUE(log.Contains("Canvas/Play: Button click failed: boom"));
}

// Each obstacle is lifted before the next one is set, so a refused click has one possible cause.
// Of the four calls only the first succeeds, and the count stays at 1.
TEST_F(UiButtonTest, ClickFromCodeHonoursInteractableAndLiveness) {
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
    button.Interactable = false;
    EXPECT_FALSE(button.Click());
    button.Interactable = true;
    canvas.AddComponent<engine::FadingGroup>().Interactable = false;
    EXPECT_FALSE(button.Click()) << "a group above turns interaction off";
    EXPECT_EQ(button.CurrentState(), engine::Button::State::Disabled);
    canvas.GetComponent<engine::FadingGroup>()->Interactable = true;
    buttonEntity.SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, TheLabelOnTheButtonPassesTapsOnAndACoverBlocksThem) {
    auto& label = AddElement("Label", buttonEntity, {0, 0}, {200, 100});
    label.AddComponent<engine::TextLabel>().RaycastTarget = true;
    script.Tap(1, kInside);
    RunTo(3);
    EXPECT_EQ(clicks, 1) << "a hit on the label goes to the button below it";

    auto& cover = AddElement("Cover", canvas, {0, 0}, {720, 1200});  // a later sibling lies on top
    cover.AddComponent<engine::Image>();
    // The count is not reset between the three taps, so the expected totals run 1, 1, 2.
    script.Tap(4, kInside);
    RunTo(6);
    EXPECT_EQ(clicks, 1) << "the cover takes the tap";

    cover.GetComponent<engine::Image>()->RaycastTarget = false;
    script.Tap(7, kInside);
    RunTo(9);
    EXPECT_EQ(clicks, 2) << "a cover that takes no input lets it through";
}

TEST_F(UiButtonTest, AButtonRemovedWhileHeldDoesNotClick) {
    // Pressed in frame 1 and held until frame 3: the entity goes while the button is down, and
    // frame 4 lies past the release. After Remove the test reads the fixture's own count and
    // leaves the button alone.
    script.Hold(1, 3, kInside);
    RunTo(1);
    ASSERT_TRUE(button.IsPressed());
    buttonEntity.Remove();
    RunTo(4);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, TheHitTestFindsElementsThatTakePointerInput) {
    // The elements lie apart from each other, so a point in the middle of one cannot be answered
    // by another.
    auto& plain = AddElement("Plain", canvas, {400, 100}, {100, 100});
    plain.AddComponent<engine::Image>().RaycastTarget = false;
    auto& picture = AddElement("Picture", canvas, {100, 400}, {100, 100});
    picture.AddComponent<engine::Image>();
    auto& hidden = AddElement("Hidden", canvas, {100, 600}, {100, 100});
    hidden.AddComponent<engine::Button>();
    hidden.SetActive(false);
    auto& seeThrough = AddElement("SeeThrough", canvas, {100, 800}, {100, 100});
    seeThrough.AddComponent<engine::Image>();
    seeThrough.AddComponent<engine::FadingGroup>().BlocksRaycasts = false;
    auto& faded = AddElement("Faded", canvas, {400, 800}, {100, 100});
    faded.AddComponent<engine::Image>();
    faded.AddComponent<engine::FadingGroup>().Alpha = 0.0f;  // invisible but still in the way
    auto& offCanvas = AddCanvas("Off");
    auto& offButton = AddElement("OffButton", offCanvas, {400, 400}, {100, 100});
    offButton.AddComponent<engine::Button>();
    offCanvas.GetComponent<engine::Canvas>()->SetEnabled(false);

    struct Case {
        const char* name;
        Vec2 windowSize;
        Vec2 windowPoint;
        bool expected;
    };
    // A window point is mapped back to the 720 × 1200 frame: (255, 75) less the bar of 180 is (75,
    // 75), which doubles to (150, 150). The unscaled (150, 150) misses because 150 is still inside
    // the left bar.
    const std::vector<Case> cases{
        {"over the button", {720, 1200}, {150, 150}, true},
        {"over an image with no raycast", {720, 1200}, {450, 150}, false},
        {"over a raycast image", {720, 1200}, {150, 450}, true},
        {"outside everything", {720, 1200}, {600, 1100}, false},
        {"over an inactive button", {720, 1200}, {150, 650}, false},
        {"inside a group that lets raycasts through", {720, 1200}, {150, 850}, false},
        {"inside a fully faded group", {720, 1200}, {450, 850}, true},
        {"on a disabled canvas", {720, 1200}, {450, 450}, false},
        // 720 × 600 shows the frame at half size with 180-pixel bars at the sides.
        {"letterboxed, over the button", {720, 600}, {180 + 75, 75}, true},
        {"letterboxed, unscaled point misses", {720, 600}, {150, 150}, false},
        {"letterboxed, on the bar", {720, 600}, {100, 75}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.SetWindowSize(static_cast<int>(c.windowSize.x), static_cast<int>(c.windowSize.y));
        EXPECT_EQ(ui.IsOverUi(c.windowPoint), c.expected);
        EXPECT_EQ(input.IsOverUi(c.windowPoint), c.expected) << "the input asks the UI";
    }
}

TEST_F(UiButtonTest, LetterboxedTapsClickAtTheRightPlace) {
    ui.SetWindowSize(1440, 1200);  // full height, 360-pixel bars at the sides
    // The first tap is at x 510 in the window, which is 150 in the frame. The second, at x 150,
    // falls in the left bar and must not count.
    script.Tap(1, {360 + 150, 150});
    script.Tap(3, {150, 150});
    RunTo(5);
    EXPECT_EQ(clicks, 1);
}

// A component that takes its buttons from its settings, as the menus do.
struct Remote : engine::Component {
    static constexpr std::string_view kTypeName = "Remote";
    engine::Ref<engine::Button> Play;
    engine::Ref<engine::Button> Stop;
    int plays = 0;
    void Played() { ++plays; }
};

TEST_F(UiButtonTest, AButtonFromASettingCallsItsOwnerAndAMissingOneIsNamed) {
    auto& remote = AddElement("Remote", canvas, {0, 0}, {10, 10}).AddComponent<Remote>();
    remote.Play = &button;
    engine::LogCapture log;
    // Both settings get the same handler. Play is set and adds a listener without a log line; Stop
    // is empty and leaves a warning that names the entity, the component and the setting, so the
    // log holds exactly one line.
    engine::ListenToButton(remote.Play, remote, "Play", &Remote::Played);
    engine::ListenToButton(remote.Stop, remote, "Stop", &Remote::Played);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Canvas/Remote: Remote.Stop is not set; that button does nothing"));
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(remote.plays, 1);
    EXPECT_EQ(clicks, 1) << "beside the listeners it had";
}

// Uses no fixture because the order of the AddSubsystem calls is the point: the UI is added before
// the input it reads. The second frame shows that the message is not repeated.
TEST(UiSystemOrder, SaysOnceWhenItRunsBeforeTheInput) {
    engine::Input input;
    engine::Engine engine;
    engine::UiSystem ui(engine, input);
    engine.AddSubsystem(ui);
    engine.AddSubsystem(input);
    engine::LogCapture log;
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("add Input to the engine before the UiSystem"));
}

}  // namespace
