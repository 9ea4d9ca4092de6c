#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/platform/Coroutine.h"

namespace engine {

/// Awaited inside a routine: resume after `seconds` of scaled game time. A wait of 0 (or less)
/// still lasts until the next frame. Frozen while the time scale is 0.
struct WaitSeconds {
    float seconds = 0.0f;
};

/// Awaited inside a routine: resume in the next frame, whatever the time scale.
struct WaitFrame {};

/// Awaited inside a routine: resume after `seconds` of real (unscaled) time, at the earliest
/// in the next frame. Runs on while the time scale is 0.
struct WaitRealSeconds {
    float seconds = 0.0f;
};

/// A timed routine: a coroutine started on a component with Component::StartRoutine.
/// It runs at once up to its first wait, then resumes in the engine's routine phase.
///
///     engine::Routine Cooldown() {
///         co_await engine::WaitSeconds{0.7f};
///         getDamage = true;
///     }
class Routine {
public:
    enum class WaitKind : std::uint8_t { Frame, ScaledSeconds, RealSeconds };

    struct promise_type {
        WaitKind waitKind = WaitKind::Frame;
        float waitSeconds = 0.0f;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        coro::suspend_always await_transform(WaitSeconds wait) noexcept {
            return Request(WaitKind::ScaledSeconds, wait.seconds);
        }
        coro::suspend_always await_transform(WaitFrame) noexcept { return Request(WaitKind::Frame, 0); }
        coro::suspend_always await_transform(WaitRealSeconds wait) noexcept {
            return Request(WaitKind::RealSeconds, wait.seconds);
        }

    private:
        coro::suspend_always Request(WaitKind kind, float seconds) noexcept {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies one started routine, for Component::StopRoutine. 0 means none.
using RoutineId = std::uint64_t;

}  // namespace engine
