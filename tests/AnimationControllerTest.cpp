/*
 * Checks the playback rules of AnimationController with small controllers written as JSON inside
 * the tests, so no content files are needed. Animate parses the text and attaches the result to an
 * entity; the tests then set parameters or speeds, step the engine in 1/16 s frames and compare
 * state names, transforms, probe values and recorded events. The first frame after attaching
 * always shows clip time 0, and the frame counts below allow for it. Most times are multiples of
 * 1/16 s, which binary floats hold exactly, so a key, an event or a clip's end is met on a known
 * frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "support/AnimationProbes.h"

namespace {

using engine::AnimationController;
using engine::Vec3;
using testing_support::AnimatedLook;
using testing_support::EventJournal;
using testing_support::kAnimationFrame;
using testing_support::ParseController;

// Tracks name their targets relative to the controller's entity: with a controller on root, the
// path "Child" reaches child and an empty path reaches root itself.
struct AnimationPlaybackTest : ::testing::Test {
    std::vector<std::string> events;  // outlives the engine, which still tears the receivers down
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
    engine::Entity& root = scene.CreateEntity("Root");
    engine::Entity& child = scene.CreateEntity("Child", &root);

    // Hands the parsed data straight to the component, without the library or a file path. With no
    // entity given the controller goes on root. Nothing is posed yet when this returns, so a test
    // can still change the entities, the parameters or UnscaledTime before the start frame.
    AnimationController& Animate(std::string_view json, engine::Entity* on = nullptr) {
        auto& controller = (on ? *on : root).AddComponent<AnimationController>();
        controller.SetController(ParseController(json));
        return controller;
    }
    // A count of zero runs nothing, which the table tests rely on for their first row at 0 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kAnimationFrame);
    }
    // Runs the start frame (clip time 0), then plays on to clip time `seconds`.
    void StartAndPlay(float seconds) { Frames(1 + static_cast<int>(std::lround(seconds / kAnimationFrame))); }
};

// Two states switched by a bool; the clips tell them apart by the child's x.
constexpr const char* kDoor = R"({
  "format": 1,
  "parameters": [{"name": "open", "type": "bool"}, {"name": "knock", "type": "trigger"}],
  "defaultState": "Shut",
  "states": [{"name": "Shut", "clip": "shut"}, {"name": "Open", "clip": "open"}],
  "transitions": [
    {"from": "Shut", "to": "Open", "conditions": [{"bool": "open", "equals": true}]},
    {"from": "Open", "to": "Shut", "conditions": [{"bool": "open", "equals": false}]}
  ],
  "clips": {
    "shut": {"duration": 1, "tracks": [{"path": "Child", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
    "open": {"duration": 1, "tracks": [{"path": "Child", "property": "position", "keys": [{"t": 0, "v": [5, 0, 0]}]}]}
  }
})";

// Each clip holds a single key, so the child's x is 0 in one state and 5 in the other and does not
// depend on the clip time. Seeing 5 after exactly one frame shows that transitions are decided
// before the pose is applied. With the opposite order the state would read "Open" while the child
// still stood at 0.
TEST_F(AnimationPlaybackTest, BoolTransitionsSwitchStatesAndApplyTheNewPoseInTheSameFrame) {
    auto& door = Animate(kDoor);
    Frames(1);
    EXPECT_EQ(door.CurrentState(), "Shut");
    door.SetBool("open", true);
    EXPECT_TRUE(door.GetBool("open"));
    Frames(1);
    EXPECT_EQ(door.CurrentState(), "Open");
    EXPECT_EQ(child.LocalPosition(), Vec3(5, 0, 0));
    Frames(3);
    EXPECT_EQ(door.CurrentState(), "Open") << "a bool stays true: no transition back";
    door.SetBool("open", false);
    Frames(1);
    EXPECT_EQ(door.CurrentState(), "Shut");
    EXPECT_EQ(child.LocalPosition(), Vec3(0, 0, 0));
}

// Page to page on a trigger, as a cut scene advances.
constexpr const char* kPages = R"({
  "format": 1,
  "parameters": [{"name": "next", "type": "trigger"}, {"name": "ready", "type": "bool"}],
  "defaultState": "A",
  "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "c"}, {"name": "C", "clip": "c"}],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"trigger": "next"}]},
    {"from": "B", "to": "C", "conditions": [{"trigger": "next"}, {"bool": "ready"}]}
  ],
  "clips": {"c": {"duration": 1, "loop": true}}
})";

TEST_F(AnimationPlaybackTest, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
    auto& pages = Animate(kPages);
    // With "ready" already true, the trigger is the only thing that can hold B -> C back. If the
    // first transition left it set, the three extra frames below would reach C.
    pages.SetBool("ready", true);
    Frames(1);
    pages.SetTrigger("next");
    Frames(1);
    EXPECT_EQ(pages.CurrentState(), "B");
    EXPECT_FALSE(pages.GetBool("next")) << "taking A -> B used the trigger up";
    Frames(3);
    EXPECT_EQ(pages.CurrentState(), "B") << "B -> C needs a second trigger";
    pages.SetTrigger("next");
    Frames(1);
    EXPECT_EQ(pages.CurrentState(), "C");
}

TEST_F(AnimationPlaybackTest, AnUnusedTriggerStaysSetUntilATransitionTakesItOrItIsReset) {
    auto& pages = Animate(kPages);
    Frames(1);
    // Jumps to B without taking a transition. From A the trigger would be used up by A -> B and
    // there would be nothing left over to test.
    pages.Play("B");
    pages.SetTrigger("next");  // B -> C also needs "ready"
    Frames(4);
    EXPECT_EQ(pages.CurrentState(), "B");
    EXPECT_TRUE(pages.GetBool("next"));
    pages.SetBool("ready", true);
    Frames(1);
    EXPECT_EQ(pages.CurrentState(), "C") << "the trigger set frames ago still counts";

    // "ready" is still true here, so B -> C would be taken on the next frame if ResetTrigger had
    // not cleared the trigger.
    pages.Play("B");
    pages.SetTrigger("next");
    pages.ResetTrigger("next");
    Frames(3);
    EXPECT_EQ(pages.CurrentState(), "B");
}

TEST_F(AnimationPlaybackTest, AnyStateTransitionsLeaveEveryStateButNeverRestartTheirTarget) {
    // Both journals write to the same list, so an event that also reached the child would double
    // the count of "Ouch".
    child.AddComponent<EventJournal>(events);  // not on the controller's entity: hears nothing
    root.AddComponent<EventJournal>(events);
    auto& actor = Animate(R"({
      "format": 1,
      "parameters": [{"name": "hit", "type": "trigger"}, {"name": "walk", "type": "bool"}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "still"}, {"name": "Walk", "clip": "still"}, {"name": "Hurt", "clip": "hurt"}],
      "transitions": [
        {"from": "any", "to": "Hurt", "conditions": [{"trigger": "hit"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"bool": "walk"}]}
      ],
      "clips": {
        "still": {"duration": 1, "loop": true},
        "hurt": {"duration": 1, "loop": true, "events": [{"t": 0, "call": "Ouch"}]}
      }
    })");
    Frames(1);
    // The second pass leaves Hurt through Play and enters it again from Walk. Its event sits at
    // time 0, so each entry adds one "Ouch" on the very frame that takes the transition.
    for (const char* from : {"Idle", "Walk"}) {
        actor.Play(from);
        actor.SetTrigger("hit");
        Frames(1);
        EXPECT_EQ(actor.CurrentState(), "Hurt") << "from " << from;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Ouch", "Ouch"}));
    // Three frames cover 0.1875 s of a clip that loops after 1 s, so a third "Ouch" could come
    // only from a restart and not from the loop.
    actor.SetTrigger("hit");
    Frames(3);
    EXPECT_EQ(events.size(), 2u) << "no restart of the playing target";
    EXPECT_TRUE(actor.GetBool("hit")) << "the skipped transition leaves its trigger set";
}

TEST_F(AnimationPlaybackTest, ExitTimeHoldsATransitionUntilThatFractionOfTheClipHasPlayed) {
    auto& intro = Animate(R"({
      "format": 1,
      "parameters": [{"name": "skip", "type": "trigger"}],
      "defaultState": "Title",
      "states": [{"name": "Title", "clip": "title"}, {"name": "Menu", "clip": "menu"}],
      "transitions": [{"from": "Title", "to": "Menu", "conditions": [{"trigger": "skip"}], "exitTime": 0.5}],
      "clips": {"title": {"duration": 2, "loop": true}, "menu": {"duration": 1}}
    })");
    // Set before the start frame and not used up there: the trigger stays set through all 16
    // frames until the exit time lets the transition go.
    intro.SetTrigger("skip");
    StartAndPlay(0.9375f);
    EXPECT_EQ(intro.CurrentState(), "Title") << "0.9375 s of a 2 s clip is short of half";
    // This frame reaches 1.0 s, exactly 0.5 of the 2 s clip, so the exit time counts as reached
    // when the fraction is equal to it, not only when it is past it.
    Frames(1);
    EXPECT_EQ(intro.CurrentState(), "Menu");
}

TEST_F(AnimationPlaybackTest, NextFollowsAClipThatEndsAndTheEndedClipsLastPoseIsApplied) {
    auto& burst = Animate(R"({
      "format": 1,
      "defaultState": "Pop",
      "states": [{"name": "Pop", "clip": "pop", "next": "Rest"}, {"name": "Rest", "clip": "rest"}],
      "clips": {
        "pop": {"duration": 0.25, "tracks": [{"path": "Child", "property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.25, "v": 3}]}]},
        "rest": {"duration": 1, "tracks": [{"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 1, 0]}]}]}
      }
    })");
    StartAndPlay(0.1875f);
    EXPECT_EQ(burst.CurrentState(), "Pop");
    // Reaches 0.25 s, the exact end of the pop. Three things happen in this one frame: the end
    // pose sets the scale to 3, the state moves on to Rest, and the first pose of Rest lifts the
    // root.
    Frames(1);
    EXPECT_EQ(burst.CurrentState(), "Rest");
    EXPECT_EQ(child.LocalScale(), Vec3(3)) << "the pop's end pose stays: rest does not key the scale";
    EXPECT_EQ(root.LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(AnimationPlaybackTest, AnActiveTrackSwitchesAChildAtItsKeyTimes) {
    // Starting hidden makes the first row meaningful: the key at time 0 has to switch the child
    // on, and the track has to find a child that is inactive.
    child.SetActive(false);
    Animate(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "blink"}],
      "clips": {"blink": {"duration": 1, "tracks": [{"path": "Child", "property": "active",
        "keys": [{"t": 0, "v": true}, {"t": 0.25, "v": false}, {"t": 0.75, "v": true}]}]}}
    })");
    struct Moment {
        float time;
        bool active;
    };
    // Times must not decrease, because playback only moves forward: an earlier time would give a
    // negative frame count, run nothing and compare the wrong moment. The rows at 0.25 and 0.75 s
    // show that a key applies from its own time on, and the last row is past the clip's end, where
    // the final key holds.
    const Moment moments[] = {{0.0f, true},     {0.1875f, true}, {0.25f, false},
                              {0.6875f, false}, {0.75f, true},   {2.0f, true}};
    Frames(1);
    float played = 0.0f;
    for (const Moment& moment : moments) {
        // Advances only by the difference from the previous row: going from 0.25 to 0.6875 s takes
        // 7 frames.
        Frames(static_cast<int>(std::lround((moment.time - played) / kAnimationFrame)));
        played = moment.time;
        EXPECT_EQ(child.ActiveSelf(), moment.active) << "at " << moment.time << " s";
    }
}

// Keys at 0, 0.5 and 1 s; checked at times on, between and past the keys.
constexpr const char* kMover = R"({
  "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "move"}],
  "clips": {"move": {"duration": 1.5, "tracks": [
    {"path": "Child", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [2, -4, 8]}, {"t": 1, "v": [2, 0, 0]}]},
    {"path": "Child", "property": "scale", "keys": [{"t": 0.5, "v": 1}, {"t": 1, "v": [3, 2, 1]}]},
    {"path": "Child", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 90]}]},
    {"path": "", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]}, {"t": 1, "v": "#0000FF80"}]},
    {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]}
  ]}}
})";

TEST_F(AnimationPlaybackTest, NumericTracksInterpolateLinearlyBetweenKeysAndHoldOutside) {
    auto& look = root.AddComponent<AnimatedLook>();
    Animate(kMover);
    // Blue stands for the whole colour: it runs from 0 to 1 in step with the clip, and the
    // expected red and colour alpha are worked out from it. The alpha field is the separate alpha
    // track, not the fourth colour component.
    struct Expected {
        float time;
        Vec3 position;
        Vec3 scale;
        float degrees;
        float blue;
        float alpha;
    };
    // At 0.75 s the position is halfway from (2, -4, 8) to (2, 0, 0), giving (2, -2, 4), and the
    // scale is halfway from 1 to (3, 2, 1), giving (2, 1.5, 1). The scale's first key is at 0.5 s,
    // so the earlier rows expect its value held backwards.
    const Expected table[] = {
        {0.0f, {0, 0, 0}, {1, 1, 1}, 0.0f, 0.0f, 1.0f},   {0.25f, {1, -2, 4}, {1, 1, 1}, 22.5f, 0.25f, 0.75f},
        {0.5f, {2, -4, 8}, {1, 1, 1}, 45.0f, 0.5f, 0.5f}, {0.75f, {2, -2, 4}, {2, 1.5f, 1}, 67.5f, 0.75f, 0.25f},
        {1.0f, {2, 0, 0}, {3, 2, 1}, 90.0f, 1.0f, 0.0f},  {1.5f, {2, 0, 0}, {3, 2, 1}, 90.0f, 1.0f, 0.0f},
    };
    Frames(1);
    float played = 0.0f;
    for (const Expected& row : table) {
        Frames(static_cast<int>(std::lround((row.time - played) / kAnimationFrame)));
        played = row.time;
        SCOPED_TRACE("at " + std::to_string(row.time) + " s");
        const Vec3 position = child.LocalPosition();
        const Vec3 scale = child.LocalScale();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(position[axis], row.position[axis], 1e-5f);
            EXPECT_NEAR(scale[axis], row.scale[axis], 1e-5f);
        }
        // Compares the angle between the two rotations, so rounding spread over the quaternion's
        // components is judged as one error.
        EXPECT_LT(engine::AngleBetween(child.LocalRotation(), engine::EulerDegrees(0, 0, row.degrees)), 0.01f);
        EXPECT_NEAR(look.color.b, row.blue, 1e-5f);
        EXPECT_NEAR(look.color.r, 1.0f - row.blue, 1e-5f);
        // The colour's own alpha falls from 1 to hex 80, which is 128/255. Halfway through it is 1
        // - 0.5 * 127/255, about 0.751.
        EXPECT_NEAR(look.color.a, 1.0f - row.blue * (1.0f - 128.0f / 255.0f), 1e-5f);
        EXPECT_NEAR(look.alpha, row.alpha, 1e-5f);
    }
}

TEST_F(AnimationPlaybackTest, SpriteKeysStepAndAreSentOnlyWhenTheShownKeyChanges) {
    // The probe keeps a list of the sprites it was sent, so a track that sent its sprite again on
    // every frame would show up as repeated entries.
    auto& look = child.AddComponent<AnimatedLook>();
    Animate(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "flap"}],
      "clips": {"flap": {"duration": 0.5, "loop": true, "tracks": [{"path": "Child", "property": "sprite",
        "keys": [{"t": 0, "v": "sprites/up.svg"}, {"t": 0.25, "v": "sprites/down.svg"}]}]}}
    })");
    // Four frames, the start frame included, all fall within the first key and must send one
    // sprite between them.
    StartAndPlay(0.1875f);
    EXPECT_EQ(look.sprites, (std::vector<std::string>{"sprites/up.svg"}));
    Frames(8);  // to 0.6875 s: down at 0.25, up again at the loop
    EXPECT_EQ(look.sprites, (std::vector<std::string>{"sprites/up.svg", "sprites/down.svg", "sprites/up.svg"}));
}

TEST_F(AnimationPlaybackTest, TheStartFrameShowsTheDefaultStatesFirstPoseEvenWithTimeFrozen) {
    // Frozen before the controller exists, so no scaled time ever passes. The start frame still
    // has to pose the child, because showing clip time 0 needs no time to elapse.
    engine::Time::SetScale(0.0f);
    Animate(kMover);
    // Moves the child away from the first key's position, so that reading 0 afterwards proves the
    // pose was written.
    child.SetLocalPosition(Vec3(9));
    Frames(1);
    EXPECT_EQ(child.LocalPosition(), Vec3(0));
    EXPECT_EQ(child.LocalScale(), Vec3(1));
}

// Starts after the controller and notes what the first pose has already set.
struct PageWatcher : engine::Component {
    explicit PageWatcher(bool& seenActive) : seenActive_(seenActive) {}
    void OnStart() override { seenActive_ = GetEntity().FindChild("Child")->ActiveSelf(); }
    // Refers to a local of the test, which reads the result after the frame has run.
    bool& seenActive_;
};

TEST_F(AnimationPlaybackTest, TheFirstPoseIsInPlaceBeforeComponentsThatStartLaterReadIt) {
    bool seenActive = false;
    child.SetActive(false);
    Animate(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "show"}],
      "clips": {"show": {"duration": 1, "tracks": [{"path": "Child", "property": "active", "keys": [{"t": 0, "v": true}]}]}}
    })");
    // Added after the controller so that its OnStart comes later within the same frame. The child
    // was set inactive above, so only the controller's first pose can make the watcher see it
    // active.
    root.AddComponent<PageWatcher>(seenActive);
    Frames(1);
    EXPECT_TRUE(seenActive);
}

TEST_F(AnimationPlaybackTest, SpeedZeroHoldsThePoseAndTheClockUntilSpeedReturns) {
    root.AddComponent<EventJournal>(events);
    auto& mover = Animate(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "move"}],
      "clips": {"move": {"duration": 1, "loop": true,
        "tracks": [{"path": "Child", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [16, 0, 0]}]}],
        "events": [{"t": 0.5, "call": "Half"}]}}
    })");
    // The child moves 16 units per second, so it is held at x = 4.
    StartAndPlay(0.25f);
    mover.SetSpeed(0.0f);
    const Vec3 held = child.LocalPosition();
    // At normal speed these 1.25 s would pass the event at 0.5 s and wrap the loop, so an empty
    // event list shows that the clip's clock stopped along with the pose.
    Frames(20);
    EXPECT_EQ(child.LocalPosition(), held);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(mover.Speed(), 0.0f);
    mover.SetSpeed(1.0f);
    // One frame takes the clip from 4/16 to 5/16 s, hence x = 5. Had the clock run on while the
    // speed was zero, the child would have jumped ahead.
    Frames(1);
    EXPECT_FLOAT_EQ(child.LocalPosition().x, 5.0f) << "playback resumes where it was held";
}

TEST_F(AnimationPlaybackTest, ControllerAndStateSpeedsMultiplyThePlaybackRate) {
    // Keys every 1/16 s would hide rounding; one linear key span makes x the clip time × 16.
    const std::string clip = R"(
      "clips": {"move": {"duration": 8, "tracks": [{"path": "", "property": "position",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 8, "v": [128, 0, 0]}]}]}}
    })";
    struct Case {
        float controllerSpeed;
        float stateSpeed;
    };
    // The product counts, not either factor alone: 2 with 0.5 must match 1 with 1. The fastest
    // pair, 3 with 2, covers 6 s in the one second played and stays inside the 8 s clip, so no
    // mover reaches the end and stops early.
    const Case cases[] = {{1, 1}, {2, 1}, {1, 2}, {2, 0.5f}, {0.25f, 1}, {3, 2}};
    std::vector<engine::Entity*> movers;
    for (const Case& c : cases) {
        auto& entity = scene.CreateEntity("Mover");
        // The state speed is written into the JSON text, while the controller speed is set on the
        // component below. The joined string is a temporary that lives until the Animate call has
        // finished, long enough for its string view.
        auto& controller = Animate(R"({"format": 1, "defaultState": "S",
          "states": [{"name": "S", "clip": "move", "speed": )" +
                                       std::to_string(c.stateSpeed) + "}]," + clip,
                                   &entity);
        controller.SetSpeed(c.controllerSpeed);
        // The movers share one name, so they are kept by pointer in the order of the cases.
        movers.push_back(&entity);
    }
    StartAndPlay(1.0f);
    for (std::size_t i = 0; i < movers.size(); ++i)
        EXPECT_FLOAT_EQ(movers[i]->LocalPosition().x, 16.0f * cases[i].controllerSpeed * cases[i].stateSpeed)
            << "controller speed " << cases[i].controllerSpeed << ", state speed " << cases[i].stateSpeed;
}

TEST_F(AnimationPlaybackTest, ScaledPlaybackFreezesAtTimeScaleZeroWhileUnscaledPlaybackRunsOn) {
    const char* json = R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "move"}],
      "clips": {"move": {"duration": 4, "tracks": [{"path": "", "property": "position",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 4, "v": [4, 0, 0]}]}]}}
    })";
    auto& menu = scene.CreateEntity("Menu");
    Animate(json);
    // Both entities play the same text, and x equals the clip time in seconds. They differ only in
    // this flag, so any gap between them comes from the time scale.
    Animate(json, &menu).UnscaledTime = true;
    StartAndPlay(0.5f);
    engine::Time::SetScale(0.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(menu.LocalPosition().x, 1.0f);
    engine::Time::SetScale(0.5f);
    // Eight frames are half a second of real time. At scale 0.5 the root gains 0.25 s and reaches
    // 0.75, while the menu gains the full 0.5 s.
    Frames(8);
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(menu.LocalPosition().x, 1.5f) << "real time ignores the time scale";
}

// The loop lists "Middle" before "Begin", so the expected order below holds only if events fire by
// their time and not by their place in the file.
constexpr const char* kTicker = R"({
  "format": 1, "defaultState": "Loop",
  "states": [{"name": "Loop", "clip": "loop"}, {"name": "Once", "clip": "once"}],
  "clips": {
    "loop": {"duration": 0.5, "loop": true, "events": [{"t": 0.25, "call": "Middle"}, {"t": 0, "call": "Begin"}]},
    "once": {"duration": 0.5, "events": [{"t": 0.25, "call": "Middle"}, {"t": 0.5, "call": "End"}]}
  }
})";

TEST_F(AnimationPlaybackTest, EventsFireOncePerPassOfALoopAndOnceForAClipThatEnds) {
    root.AddComponent<EventJournal>(events);
    auto& ticker = Animate(kTicker);
    // The start frame fires "Begin" at 0 s. Then come "Middle" at 0.25, "Begin" on the wrap at
    // 0.5, "Middle" at 0.75 and "Begin" on the second wrap at 1 s.
    StartAndPlay(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Middle", "Begin", "Middle", "Begin"}));

    events.clear();
    // A frame now advances the clip by 1/16 s times 16, a full second. It starts on a wrap whose
    // "Begin" has already fired, so the list opens with "Middle" and closes with the "Begin" of
    // the last wrap.
    ticker.SetSpeed(16.0f);  // two whole passes per frame
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Middle", "Begin", "Middle", "Begin"}));

    events.clear();
    ticker.SetSpeed(1.0f);
    ticker.Play("Once");
    // Runs far past the 0.5 s end: an event placed exactly at the end must still fire, and must
    // not fire again while the finished clip rests there.
    Frames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"Middle", "End"}));
}

TEST_F(AnimationPlaybackTest, EventsGoToEveryLiveReceiverOnTheControllersEntity) {
    std::vector<std::string> second;
    std::vector<std::string> disabled;
    root.AddComponent<EventJournal>(events);
    root.AddComponent<EventJournal>(second);
    // Disabled before the start frame, so it must miss even the event at time 0.
    root.AddComponent<EventJournal>(disabled).SetEnabled(false);
    Animate(kTicker);
    StartAndPlay(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Middle"}));
    EXPECT_EQ(second, events);
    EXPECT_TRUE(disabled.empty());
}

TEST_F(AnimationPlaybackTest, PlayJumpsToAStateAtItsStartAlsoWhenItIsPlaying) {
    auto& mover = Animate(R"({
      "format": 1, "defaultState": "A", "states": [{"name": "A", "clip": "move"}, {"name": "B", "clip": "move"}],
      "clips": {"move": {"duration": 1, "tracks": [{"path": "", "property": "position",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [16, 0, 0]}]}]}}
    })");
    // Leaves A at x = 8. Both states use the same clip, so the 0 seen after Play("B") shows that
    // the clock starts over instead of carrying on.
    StartAndPlay(0.5f);
    mover.Play("B");
    EXPECT_EQ(mover.CurrentState(), "B");
    Frames(1);
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 0.0f) << "the frame after Play shows the start";
    // Moves x to 2, so that the second Play of the same state has something to undo.
    Frames(2);
    mover.Play("B");
    Frames(1);
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 0.0f);
}

TEST_F(AnimationPlaybackTest, MisusedNamesLogOneLineNamingTheControllerAndAreIgnored) {
    auto& door = Animate(kDoor);
    Frames(1);
    // The lambdas capture nothing and therefore convert to plain function pointers. The fragment
    // is the part of the message that tells this misuse from the others.
    struct Misuse {
        const char* what;
        void (*call)(AnimationController&);
        const char* fragment;
    };
    const Misuse misuses[] = {
        {"unknown bool", [](AnimationController& c) { c.SetBool("ajar", true); }, "has no parameter \"ajar\""},
        {"unknown read", [](AnimationController& c) { EXPECT_FALSE(c.GetBool("locked")); }, "\"locked\""},
        {"unknown trigger", [](AnimationController& c) { c.SetTrigger("slam"); }, "has no parameter \"slam\""},
        {"unknown reset", [](AnimationController& c) { c.ResetTrigger("bang"); }, "\"bang\""},
        {"trigger as bool", [](AnimationController& c) { c.SetBool("knock", true); },
         "\"knock\" is a trigger, not a bool"},
        {"bool as trigger", [](AnimationController& c) { c.SetTrigger("open"); }, "\"open\" is a bool, not a trigger"},
        {"unknown float", [](AnimationController& c) { c.SetFloat("width", 2); }, "\"width\""},
        {"unknown state", [](AnimationController& c) { c.Play("Ajar"); }, "has no state \"Ajar\""},
        {"negative speed", [](AnimationController& c) { c.SetSpeed(-1); }, "speed"},
    };
    for (const Misuse& misuse : misuses) {
        // A new capture for each row, so the count below covers only this misuse. The call is made
        // twice and must add one line, which keeps a script that repeats a mistake every frame
        // from flooding the log.
        engine::LogCapture log;
        misuse.call(door);
        misuse.call(door);
        // An ASSERT, because the next checks read the first line and there may be none.
        ASSERT_EQ(log.Lines().size(), 1u) << misuse.what;
        EXPECT_NE(log.Lines()[0].find("Root: animation controller \"animations/test.json\""), std::string::npos)
            << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(misuse.fragment), std::string::npos) << log.Lines()[0];
    }
    // Two more frames give a wrongly accepted call time to show: none of the misuses may have
    // changed the state, the bool or the speed.
    Frames(2);
    EXPECT_EQ(door.CurrentState(), "Shut");
    EXPECT_FALSE(door.GetBool("open"));
    EXPECT_FLOAT_EQ(door.Speed(), 1.0f);
}

TEST_F(AnimationPlaybackTest, AMissingTargetLogsOnceWhileTheOtherTracksPlay) {
    engine::LogCapture log;
    Animate(R"({
      "format": 1, "defaultState": "S", "states": [{"name": "S", "clip": "c"}],
      "clips": {"c": {"duration": 1, "tracks": [
        {"path": "Child/Gone", "property": "active", "keys": [{"t": 0, "v": false}]},
        {"path": "Child", "property": "alpha", "keys": [{"t": 0, "v": 0}]},
        {"path": "Child", "property": "position", "keys": [{"t": 0, "v": [1, 1, 1]}]}
      ]}}
    })");
    // The two broken tracks are met on each of the five frames but may log one line each. The
    // child has no AnimatedLook here, which is what makes its alpha track fail.
    Frames(5);
    EXPECT_EQ(child.LocalPosition(), Vec3(1));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("no child \"Child/Gone\""));
    EXPECT_TRUE(log.Contains("\"Root/Child\" has no component that shows a sprite, colour or alpha"));
}

TEST_F(AnimationPlaybackTest, FloatParametersDriveGreaterAndLessConditions) {
    auto& diver = Animate(R"({
      "format": 1,
      "parameters": [{"name": "depth", "type": "float", "default": 1}],
      "defaultState": "Shallow",
      "states": [{"name": "Shallow", "clip": "c"}, {"name": "Deep", "clip": "c"}],
      "transitions": [
        {"from": "Shallow", "to": "Deep", "conditions": [{"float": "depth", "greater": 5}]},
        {"from": "Deep", "to": "Shallow", "conditions": [{"float": "depth", "less": 2}]}
      ],
      "clips": {"c": {"duration": 1, "loop": true}}
    })");
    // The default from the file can be read as soon as the controller is set, before any frame has
    // run.
    EXPECT_FLOAT_EQ(diver.GetFloat("depth"), 1.0f);
    // Each step starts from the state the previous one left, so the order matters. Both tests are
    // strict: 5.0 is not greater than 5 and 2.0 is not less than 2. Between the two limits the
    // current state is kept, which is why 2.0 still reads "Deep".
    const std::pair<float, const char*> steps[] = {
        {5.0f, "Shallow"}, {5.5f, "Deep"}, {2.0f, "Deep"}, {1.5f, "Shallow"}};
    for (const auto& [depth, state] : steps) {
        diver.SetFloat("depth", depth);
        Frames(1);
        EXPECT_EQ(diver.CurrentState(), state) << "at depth " << depth;
    }
}

}  // namespace
