#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond, Now now, SleepUntil sleepUntil)
    : now_(now ? std::move(now) : Now([] { return std::chrono::steady_clock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil)
                             : SleepUntil([](TimePoint when) { std::this_thread::sleep_until(when); })),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / (framesPerSecond > 0.0 ? framesPerSecond : 60.0)))) {}

void FramePacer::WaitForNextFrame() {
    const TimePoint now = now_();
    if (!started_ || now >= next_ + period_) {
        // The first frame, or a whole frame late (a slow frame, a dragged window): no backlog.
        started_ = true;
        next_ = now + period_;
        return;
    }
    if (now < next_) sleepUntil_(next_);
    next_ += period_;
}

}  // namespace engine
