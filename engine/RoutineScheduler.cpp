/*
 * Runs each started coroutine from an entry that holds its owner and its next wake-up. Start
 * resumes it up to its first wait, Arm turns the requested wait into a wake time, and Tick resumes
 * it again once IsDue agrees. Ending takes two steps: the entry is marked stopped and its
 * coroutine frame destroyed, then Sweep drops the entry once depth_ is back to 0.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    // A coroutine handle does not free its frame, so routines that are still waiting are destroyed
    // by hand.
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, const Clock& clock) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    auto entry =
        std::make_unique<Entry>(Entry{nextId_++, &owner, handle, Routine::WaitKind::Frame, 0.0, clock.frameCount});
    Entry& started = *entry;
    // Listed before the first resume, so that the routine can be found and stopped from its own
    // code. The entry is held by pointer, which keeps `started` valid if that code starts more
    // routines and the vector grows.
    entries_.push_back(std::move(entry));
    const RoutineId id = started.id;
    Resume(started, clock);
    return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Resume(Entry& entry, const Clock& clock) {
    entry.running = true;
    ++depth_;
    entry.handle.resume();
    --depth_;
    entry.running = false;
    // The final suspend keeps the promise alive after the coroutine has ended, so a stored
    // exception can still be read here, before the frame is destroyed.
    if (auto failure = entry.handle.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            LogError(entry.owner->GetEntity().Path() + ": timed routine failed: " + error.what());
        } catch (...) {
            LogError(entry.owner->GetEntity().Path() + ": timed routine failed");
        }
        entry.stopped = true;
    }
    // A routine stopped from its own code was only marked, since a running frame must not be
    // destroyed. It is suspended by now.
    if (entry.stopped || entry.handle.done()) {
        entry.stopped = true;
        entry.handle.destroy();
        entry.handle = {};
        return;
    }
    Arm(entry, clock);
}

void RoutineScheduler::Arm(Entry& entry, const Clock& clock) {
    const auto& promise = entry.handle.promise();
    entry.waitKind = promise.waitKind;
    entry.startFrame = clock.frameCount;
    // A negative wait counts as 0: at game time 10, a scaled wait of 0.5 wakes at 10.5 and one of
    // -2 at 10.
    const double seconds = std::max(0.0f, promise.waitSeconds);
    entry.wakeAt =
        promise.waitKind == Routine::WaitKind::RealSeconds ? clock.realTime + seconds : clock.gameTime + seconds;
}

bool RoutineScheduler::IsDue(const Entry& entry, const Clock& clock) {
    // Every wait lasts at least until the next frame; the small slack absorbs the rounding of
    // summed frame times so that 0.7 s at 60 frames a second wakes after 42 frames, not 43.
    if (clock.frameCount <= entry.startFrame) return false;
    constexpr double kSlack = 1e-6;
    switch (entry.waitKind) {
        case Routine::WaitKind::Frame:
            return true;
        case Routine::WaitKind::ScaledSeconds:
            return clock.gameTime + kSlack >= entry.wakeAt;
        case Routine::WaitKind::RealSeconds:
            return clock.realTime + kSlack >= entry.wakeAt;
    }
    return false;
}

void RoutineScheduler::Tick(const Clock& clock) {
    ++depth_;
    const std::size_t count = entries_.size();  // routines started now wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index because a resumed routine may start others and make the vector
        // reallocate.
        Entry& entry = *entries_[i];
        if (!entry.stopped && IsDue(entry, clock)) Resume(entry, clock);
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id != id || entry->stopped) continue;
        entry->stopped = true;
        if (!entry->running && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner != &owner || entry->stopped) continue;
        entry->stopped = true;
        if (!entry->running && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped && !entry->handle; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id && !e->stopped; });
}

}  // namespace engine
