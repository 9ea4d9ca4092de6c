#pragma once

#include <cstdint>

namespace engine {

/// Read and set the running engine's clock from anywhere on the main thread.
class Time {
public:
    /// Seconds of scaled game time since the previous frame step; inside a physics step,
    /// the fixed physics step length.
    static float Delta();
    /// Real seconds since the previous frame, unscaled and unclamped.
    static float UnscaledDelta();
    /// The global time scale; 0 freezes movement, physics and scaled waits.
    static float Scale();
    /// Sets the global time scale; negative values count as 0.
    static void SetScale(float scale);
    /// The fixed physics step, 0.02 s of game time.
    static float FixedStep();
    /// Scaled game time since the engine started, in seconds.
    static double Now();
    /// Real time since the engine started, in seconds.
    static double RealNow();
    /// Frames run so far; the first frame is frame 1.
    static std::uint64_t FrameCount();
    /// Whether the engine is inside a physics step right now.
    static bool InPhysicsStep();
};

}  // namespace engine
