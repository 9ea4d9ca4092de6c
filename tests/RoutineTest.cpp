/*
 * Runs coroutines owned by a component through a real engine and checks in which frame each one
 * resumes, and what ends it. Routines append to a shared event list, so its order and frame
 * numbers are the evidence. Frames have a fixed length of 1/60 second, which makes the waits
 * countable: half a second is 30 frames.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component whose routines write what they did and when (in frames).
struct Timer : engine::Component {
    std::vector<std::string> events;

    // The name is taken by value so that the coroutine keeps its own copy; a reference to a
    // temporary would dangle after the first co_await.
    engine::Routine Scaled(float seconds, std::string name) {
        co_await engine::WaitSeconds{seconds};
        events.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    }
    engine::Routine Real(float seconds, std::string name) {
        co_await engine::WaitRealSeconds{seconds};
        events.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    }
    // Has no end of its own, so it runs until it is stopped from outside.
    engine::Routine Ticker() {
        for (;;) {
            co_await engine::WaitFrame{};
            events.push_back("tick");
        }
    }
    engine::Routine StopsEverything() {
        co_await engine::WaitFrame{};
        StopAllRoutines();
        events.push_back("after stop");  // the running routine finishes its step
        co_await engine::WaitFrame{};
        events.push_back("never");
    }
    // Waits first, so the exception surfaces while a frame is resuming it and not inside
    // StartRoutine.
    engine::Routine Throws() {
        co_await engine::WaitFrame{};
        throw std::runtime_error("broken");
    }
};

struct RoutineTest : ::testing::Test {
    // Declared first because the members below refer into it.
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
    engine::Entity& entity = scene.CreateEntity("Timer");
    Timer& timer = entity.AddComponent<Timer>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
};

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
    engine.RunFrame(kFrame);  // frame 1
    timer.StartRoutine(timer.Scaled(0.5f, "scaled"));
    timer.StartRoutine(timer.Real(0.5f, "real"));
    engine::Time::SetScale(0.0f);
    // The real wait began in frame 1 and ends 30 frames later, in 31. The scaled clock stands
    // still up to frame 61, then needs its 30 frames, giving 91.
    Frames(60);  // frames 2..61: one real second
    EXPECT_EQ(timer.events, (std::vector<std::string>{"real@31"}));
    engine::Time::SetScale(1.0f);
    Frames(30);
    EXPECT_EQ(timer.events, (std::vector<std::string>{"real@31", "scaled@91"}));
}

TEST_F(RoutineTest, AWaitOfZeroLastsUntilTheNextFrame) {
    engine.RunFrame(kFrame);
    timer.StartRoutine(timer.Scaled(0.0f, "zero"));
    EXPECT_TRUE(timer.events.empty());
    // Even a stopped clock does not hold back a wait of zero; it ends in frame 2.
    engine::Time::SetScale(0.0f);
    engine.RunFrame(kFrame);
    EXPECT_EQ(timer.events, (std::vector<std::string>{"zero@2"}));
}

TEST_F(RoutineTest, StopOneAndStopAllFromInsideARoutine) {
    engine.RunFrame(kFrame);
    const auto ticker = timer.StartRoutine(timer.Ticker());
    Frames(2);
    timer.StopRoutine(ticker);
    Frames(2);
    EXPECT_EQ(timer.events, (std::vector<std::string>{"tick", "tick"}));

    timer.events.clear();
    timer.StartRoutine(timer.Ticker());
    // Start order matters: the ticker gets one tick in before this routine stops them all. The
    // pending wait of 12 frames would have shown up within the 30 run below.
    timer.StartRoutine(timer.StopsEverything());
    timer.StartRoutine(timer.Scaled(0.2f, "pending"));
    Frames(30);
    EXPECT_EQ(timer.events, (std::vector<std::string>{"tick", "after stop"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    engine.RunFrame(kFrame);
    timer.StartRoutine(timer.Ticker());
    engine.RunFrame(kFrame);
    entity.SetActive(false);
    Frames(3);
    // Stopped routines do not resume on reactivation, so no further tick appears.
    entity.SetActive(true);
    Frames(3);
    EXPECT_EQ(timer.events, (std::vector<std::string>{"tick"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);

    entity.SetActive(false);
    EXPECT_EQ(timer.StartRoutine(timer.Ticker()), 0u) << "refused while inactive";
}

TEST_F(RoutineTest, RemovingTheOwnerDestroysItsRoutinesSafely) {
    engine.RunFrame(kFrame);
    timer.StartRoutine(timer.Ticker());
    timer.StartRoutine(timer.Scaled(5.0f, "late"));
    entity.Remove();
    engine.RunFrame(kFrame);  // the ticker still ticks in the frame of removal
    EXPECT_EQ(engine.Routines().Count(), 0u);
    // Longer than the 300 frames the five second wait would have needed.
    Frames(400);  // would touch the freed component if anything survived (the sanitizer run checks)
    EXPECT_EQ(scene.EntityCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineEndsAloneWithALogLine) {
    engine::LogCapture log;
    engine.RunFrame(kFrame);
    // Started ahead of the ticker, so its failure comes first in the frame and must not keep the
    // ticker from its turn.
    timer.StartRoutine(timer.Throws());
    timer.StartRoutine(timer.Ticker());
    Frames(2);
    EXPECT_TRUE(log.Contains("Timer: timed routine failed: broken"));
    EXPECT_EQ(timer.events, (std::vector<std::string>{"tick", "tick"}));
}

}  // namespace
