#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/render/FramePacer.h"

namespace {

using namespace std::chrono_literals;
using engine::FramePacer;

// A clock that only moves when the loop works or sleeps.
struct FakeTime {
    FramePacer::TimePoint now{};
    std::vector<FramePacer::TimePoint> wakes;
    FramePacer Pacer(double fps) {
        return FramePacer(
            fps, [this] { return now; },
            [this](FramePacer::TimePoint when) {
                wakes.push_back(when);
                if (when > now) now = when;
            });
    }
};

TEST(FramePacerTest, AFastLoopIsHeldToTheRate) {
    FakeTime time;
    FramePacer pacer = time.Pacer(50.0);  // 20 ms a frame
    const auto start = time.now;
    for (int frame = 0; frame < 11; ++frame) {
        pacer.WaitForNextFrame();
        time.now += 3ms;  // the frame's own work
    }
    // The first frame starts at once; ten more take 20 ms each.
    EXPECT_EQ(time.now - start, 200ms + 3ms);
    EXPECT_EQ(time.wakes.size(), 10u);
}

TEST(FramePacerTest, ASlowFrameIsNotMadeUpByRushing) {
    FakeTime time;
    const auto start = time.now;
    FramePacer pacer = time.Pacer(50.0);  // 20 ms a frame
    pacer.WaitForNextFrame();
    time.now += 75ms;  // more than a whole frame late
    pacer.WaitForNextFrame();
    EXPECT_TRUE(time.wakes.empty()) << "no sleep when behind";
    time.now += 5ms;
    pacer.WaitForNextFrame();
    ASSERT_EQ(time.wakes.size(), 1u);
    EXPECT_EQ(time.wakes[0] - start, 95ms) << "one frame after the late one, not the missed frames at once";

    time.now += 25ms;  // a little late: the rhythm holds
    pacer.WaitForNextFrame();
    EXPECT_EQ(time.wakes.size(), 1u);
    time.now += 5ms;
    pacer.WaitForNextFrame();
    ASSERT_EQ(time.wakes.size(), 2u);
    EXPECT_EQ(time.wakes[1] - start, 135ms);
}

TEST(FramePacerTest, ARateThatIsNotAboveZeroCountsAsSixty) {
    EXPECT_NEAR(FramePacer(0.0).Period(), 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(FramePacer(-5.0).Period(), 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(FramePacer(144.0).Period(), 1.0 / 144.0, 1e-9);
}

}  // namespace
