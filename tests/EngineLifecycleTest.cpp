/*
 * Checks when the engine calls each component hook, and what its lookups find, by letting
 * components write lines such as "A.start" into a shared journal and comparing it with the
 * expected order. The fixture gives a test its own engine with one scene; the test builds
 * entities, often clears the journal to drop the lines of the setup, runs frames by hand and reads
 * what was added. The static_asserts check at compile time which frame hooks a component class is
 * listed for. The last two tests build their own engines to count physics steps at several time
 * scales and after a stall.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/Recorder.h"

namespace {

using testing_support::Recorder;
constexpr float kFrame = 1.0f / 50.0f;  // exactly one physics step per frame at time scale 1

// Copies the journal without the lines of one hook. The leading dot keeps "enable" from also
// matching "disable"; the rest is a substring search, so a hook name that begins a longer one
// would drop both.
std::vector<std::string> Without(const std::vector<std::string>& journal, const std::string& hook) {
    std::vector<std::string> kept;
    for (const auto& line : journal)
        if (line.find("." + hook) == std::string::npos) kept.push_back(line);
    return kept;
}

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, which still calls the recorders
    // Must stand before scene, whose initializer already calls into it.
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
};

// Create and enable come in pairs, A's enable before B's create, and are complete once EndBuild
// returns. Start is left for the first frame, where each phase finishes for both entities before
// the next one begins.
TEST_F(LifecycleTest, FirstFrameRunsCreateEnableStartThenThePhasesInOrder) {
    engine.BeginBuild();
    auto& a = scene.CreateEntity("A");
    a.AddComponent<Recorder>(journal);
    auto& b = scene.CreateEntity("B");
    b.AddComponent<Recorder>(journal);
    engine.EndBuild();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));

    journal.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "B.start", "A.physics", "B.physics", "A.frame", "B.frame",
                                                 "A.late", "B.late"}));
}

// Components that override only some frame hooks, directly or through a class between them
// and Component.
struct FrameOnly : engine::Component {
    // The journal is held by reference, so the caller's vector has to outlive the component.
    explicit FrameOnly(std::vector<std::string>& journal) : journal_(journal) {}
    void OnFrame() override { journal_.push_back(GetEntity().Name() + ".frame"); }
    std::vector<std::string>& journal_;
};
struct StepAndLate : engine::Component {
    explicit StepAndLate(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPhysicsStep() override { journal_.push_back(GetEntity().Name() + ".physics"); }
    void OnLateFrame() override { journal_.push_back(GetEntity().Name() + ".late"); }
    std::vector<std::string>& journal_;
};
// OnStart adds nothing to the mask, since start is not one of the frame hooks; the Frame bit comes
// from the base class.
struct InheritsFrame : FrameOnly {
    using FrameOnly::FrameOnly;
    void OnStart() override { journal_.push_back(GetEntity().Name() + ".start"); }
};
class HiddenFrame : public engine::Component {
    void OnFrame() override {}
};

// The mask has one bit for each overridden frame hook: Component itself gives 0, and two overrides
// give their two bits or'ed together.
static_assert(engine::FrameHooksOf<engine::Component>() == 0);
static_assert(engine::FrameHooksOf<FrameOnly>() == static_cast<std::uint8_t>(engine::FrameHook::Frame));
static_assert(engine::FrameHooksOf<InheritsFrame>() == static_cast<std::uint8_t>(engine::FrameHook::Frame));
static_assert(engine::FrameHooksOf<StepAndLate>() == (static_cast<std::uint8_t>(engine::FrameHook::PhysicsStep) |
                                                      static_cast<std::uint8_t>(engine::FrameHook::LateFrame)));
static_assert(engine::FrameHooksOf<HiddenFrame>() == static_cast<std::uint8_t>(engine::FrameHook::Frame),
              "an override out of reach is called, as if it could be seen");
static_assert(engine::FrameHooksOf<Recorder>() == engine::kEveryFrameHook);

// Each hook reaches the components whose class overrides it, in creation order; one made without
// MakeComponent hears every hook.
TEST_F(LifecycleTest, FrameHooksReachTheirOverridersInCreationOrder) {
    scene.CreateEntity("A").AddComponent<FrameOnly>(journal);
    scene.CreateEntity("B").AddComponent<StepAndLate>(journal);
    scene.CreateEntity("C").AddComponent<InheritsFrame>(journal);
    scene.CreateEntity("D").AddComponent(std::make_unique<Recorder>(journal));
    scene.CreateEntity("E").AddComponent<Recorder>(journal);
    // Adding the components has already written create and enable lines; they are dropped so that
    // the list below holds one frame only.
    journal.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"C.start", "D.start", "E.start", "B.physics", "D.physics", "E.physics",
                                        "A.frame", "C.frame", "D.frame", "E.frame", "B.late", "D.late", "E.late"}));
    // The entities stand in creation order, so 0 is A, whose class has no late hook, and 3 is D,
    // which was handed over ready-made.
    EXPECT_FALSE(scene.Entities()[0]->Components()[0]->HearsFrameHook(engine::FrameHook::LateFrame));
    EXPECT_TRUE(scene.Entities()[3]->Components()[0]->HearsFrameHook(engine::FrameHook::LateFrame));
}

TEST_F(LifecycleTest, DisableAndEnableFollowTheEntityAndTheComponentSwitch) {
    auto& parent = scene.CreateEntity("P");
    auto& child = scene.CreateEntity("C", &parent);
    auto& parentRec = parent.AddComponent<Recorder>(journal);
    auto& childRec = child.AddComponent<Recorder>(journal);
    engine.RunFrame(kFrame);
    journal.clear();

    // The call reaches the whole subtree at once, parent first, without waiting for a frame. The
    // child's own switch stays on, which is why ActiveSelf and ActiveInHierarchy differ below.
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.disable", "C.disable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    engine.RunFrame(kFrame);
    EXPECT_EQ(journal.size(), 2u) << "no steps while inactive";

    journal.clear();
    childRec.SetEnabled(false);  // no call: it is not live anyway
    // Activating the parent would also enable the child's component, but its own switch is off, so
    // only P is told.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.enable"}));
    // The entity is active again, so this switch is the last thing missing and the enable call
    // comes at once.
    childRec.SetEnabled(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.enable", "C.enable"}));
    engine.RunFrame(kFrame);
    // The parent started in the frame before the journal was cleared: HasStarted still knows of
    // it, while the count covers only what came after.
    EXPECT_TRUE(parentRec.HasStarted());
    EXPECT_EQ(parentRec.Count("start"), 0) << "start is not repeated after re-enabling";
}

TEST_F(LifecycleTest, StartRunsOnceAtTheFirstFrameTheEntityIsActive) {
    auto& late = scene.CreateEntity("Late");
    // Switched off before the component is added, so adding it brings create but no enable. The
    // two enables counted at the end come from the two later activations.
    late.SetActive(false);
    auto& rec = late.AddComponent<Recorder>(journal);
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(rec.Count("start"), 0);
    EXPECT_EQ(rec.Count("create"), 1) << "creation does not wait for activity";

    late.SetActive(true);
    EXPECT_EQ(rec.Count("start"), 0) << "start waits for the next frame";
    engine.RunFrame(kFrame);
    // Off and on again after the start has run: this must bring a second enable but no second
    // start.
    late.SetActive(false);
    late.SetActive(true);
    engine.RunFrame(kFrame);
    EXPECT_EQ(rec.Count("start"), 1);
    EXPECT_EQ(rec.Count("enable"), 2);
}

TEST_F(LifecycleTest, FindWithTagNeverFindsAnEntityUnderAnInactiveParent) {
    auto& parent = scene.CreateEntity("Parent");
    auto& player = scene.CreateEntity("Swimmer", &parent);
    player.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &player);
    // The tagged entity's own switch is untouched; being inactive through its parent is enough to
    // hide it from the search.
    parent.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
    auto& runner = scene.CreateEntity("Runner");
    runner.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &runner);
    parent.SetActive(true);
    EXPECT_EQ(engine.FindWithTag("Player"), &player) << "first in scene order";
}

TEST_F(LifecycleTest, ComponentLookupsOnSelfChildrenAndAncestors) {
    auto& root = scene.CreateEntity("Root");
    auto& first = scene.CreateEntity("First", &root);
    auto& second = scene.CreateEntity("Second", &root);
    auto& grandchild = scene.CreateEntity("Grand", &first);
    auto& deep = grandchild.AddComponent<Recorder>(journal);
    auto& later = second.AddComponent<Recorder>(journal);
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep) << "depth first, in child order";
    // Hides the whole branch that holds deep, so the search moves on to the next child; passing
    // true brings inactive branches back into it.
    first.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &later);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);
    auto& own = root.AddComponent<Recorder>(journal);
    // The first branch is still inactive here, yet these lookups succeed: they begin at the entity
    // itself, go up until a component is found, and take no account of activity.
    EXPECT_EQ(grandchild.GetComponentInParent<Recorder>(), &deep);
    EXPECT_EQ(second.GetComponentInParent<Recorder>(), &later);
    EXPECT_EQ(first.GetComponentInParent<Recorder>(), &own);
}

// Removing the parent takes the child with it. Both still get their frame and late calls in that
// frame, then the disables run for the whole subtree before the first remove.
TEST_F(LifecycleTest, RemovalHappensAtTheEndOfTheFrameWithDisableBeforeRemove) {
    auto& parent = scene.CreateEntity("P");
    auto& child = scene.CreateEntity("C", &parent);
    parent.AddComponent<Recorder>(journal);
    child.AddComponent<Recorder>(journal);
    // Turns false once the entity is gone, so it can be tested after the removal, when the plain
    // reference child may no longer be used.
    engine::Ref<engine::Entity> childRef(&child);
    engine.RunFrame(kFrame);
    journal.clear();
    parent.Remove();
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    engine.RunFrame(kFrame);
    EXPECT_EQ(Without(journal, "physics"),
              (std::vector<std::string>{"P.frame", "C.frame", "P.late", "C.late", "P.disable", "C.disable", "P.remove",
                                        "C.remove"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.EntityCount(), 0u);
}

TEST_F(LifecycleTest, DelayedRemovalCountsScaledGameTime) {
    auto& shark = scene.CreateEntity("Shark");
    engine::Ref<engine::Entity> ref(&shark);
    shark.Remove(1.0f);
    engine::Time::SetScale(0.0f);
    // 200 frames are 4 s of real time, four times the delay, but add nothing to game time at scale
    // 0.
    for (int i = 0; i < 200; ++i) engine.RunFrame(kFrame);
    EXPECT_TRUE(ref) << "frozen at time scale 0";
    engine::Time::SetScale(2.0f);
    // At scale 2 a frame of 0.02 s counts as 0.04 s, so 24 frames fall just short of the delay and
    // the 25th reaches it.
    for (int i = 0; i < 24; ++i) engine.RunFrame(kFrame);  // 0.96 s of game time
    EXPECT_TRUE(ref);
    engine.RunFrame(kFrame);  // 1.00 s
    EXPECT_FALSE(ref);
}

// Time left over from a frame must carry to the next. At scale 1 a frame brings 1/60 s, less than
// a step of 1/50 s, so 50 steps spread over 60 frames and ten frames run none; at 2.5 a frame
// brings about 2.08 steps, and the fractions add up to 125.
TEST(PhysicsStepsTest, StepsPerFrameFollowTheTimeScale) {
    struct Case {
        float scale;
        int expectedSteps;
    };
    // 60 frames of 1/60 s: one second of real time.
    for (Case c : {Case{0.0f, 0}, Case{1.0f, 50}, Case{2.5f, 125}}) {
        std::vector<std::string> journal;
        // A new engine for each case, so that no part of a step is carried over; it stands after
        // the journal so that it is destroyed first.
        engine::Engine engine;
        auto& scene = engine.Scenes().CreateScene("Steps");
        auto& rec = scene.CreateEntity("E").AddComponent<Recorder>(journal);
        engine::Time::SetScale(c.scale);
        for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(rec.Count("physics"), c.expectedSteps) << "time scale " << c.scale;
        EXPECT_EQ(rec.Count("late"), 60) << "late steps run at every time scale";
    }
}

TEST(PhysicsStepsTest, ASlowFrameIsCappedAndDeltaInsideAStepIsTheFixedStep) {
    engine::Engine engine;
    auto& scene = engine.Scenes().CreateScene("Steps");
    // Notes the delta seen inside each step, so the list's size is also the number of steps run.
    struct StepProbe : engine::Component {
        std::vector<float> deltas;
        void OnPhysicsStep() override { deltas.push_back(engine::Time::Delta()); }
    };
    auto& probe = scene.CreateEntity("E").AddComponent<StepProbe>();
    engine::Time::SetScale(10.0f);
    engine.RunFrame(5.0f);  // a 5 s stall: clamped to 0.1 s, times 10 = 1 s = 50 steps, capped
    EXPECT_EQ(probe.deltas.size(), static_cast<std::size_t>(engine::Clock::kMaxPhysicsStepsPerFrame));
    // The frame itself brought 1 s of game time, but code inside a step has to see the step's own
    // length.
    EXPECT_FLOAT_EQ(probe.deltas.front(), 0.02f);
    probe.deltas.clear();
    engine::Time::SetScale(1.0f);
    // One step's worth of time. Had the steps cut off by the cap been kept, this frame would run
    // more than one.
    engine.RunFrame(0.02f);
    EXPECT_EQ(probe.deltas.size(), 1u) << "the backlog of the slow frame was dropped";
}

}  // namespace
