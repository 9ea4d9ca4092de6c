#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Holds a loop to the display's rate when presenting does not wait for the display (the
/// software renderer, or vsync off): without it a frame loop draws as fast as a core allows
/// and burns a core on frames nobody sees. It sleeps off what is left of each frame's share of
/// time; a loop that has fallen a whole frame behind starts afresh instead of rushing to catch up.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;
    using SleepUntil = std::function<void(TimePoint)>;

    /// `framesPerSecond` at most; a rate that is not above 0 counts as 60. The clock and the
    /// sleep are the system's unless given.
    explicit FramePacer(double framesPerSecond, Now now = {}, SleepUntil sleepUntil = {});

    /// Returns when the next frame is due.
    void WaitForNextFrame();
    /// Seconds per frame.
    double Period() const { return std::chrono::duration<double>(period_).count(); }

private:
    Now now_;
    SleepUntil sleepUntil_;
    std::chrono::steady_clock::duration period_;
    TimePoint next_{};
    bool started_ = false;
};

}  // namespace engine
