#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Routine.h"

namespace engine {

class Component;

/// Runs the timed routines of every component: resumes each whose wait is over, once per
/// frame, in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes over `routine`, runs it up to its first wait and returns its id (0 if it ended at once).
    RoutineId Start(Component& owner, Routine routine, const Clock& clock);
    /// Stops one routine; safe from inside that routine.
    void Stop(RoutineId id);
    /// Stops every routine of `owner`; safe from inside one of them.
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over.
    void Tick(const Clock& clock);
    /// How many routines are running or waiting.
    std::size_t Count() const;
    /// Whether routine `id` is still running or waiting.
    bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Routine::Handle handle;
        Routine::WaitKind waitKind;
        double wakeAt;
        std::uint64_t startFrame;
        bool stopped = false;
        bool running = false;
    };

    void Resume(Entry& entry, const Clock& clock);
    void Arm(Entry& entry, const Clock& clock);
    static bool IsDue(const Entry& entry, const Clock& clock);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // > 0 while a routine runs: removal of entries waits for Sweep
};

}  // namespace engine
