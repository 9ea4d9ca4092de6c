#pragma once

#include <cstdint>

namespace engine {

/// The engine's clock: one global time scale, scaled and real frame times, and the fixed
/// physics step. All game time comes from here, never from the wall clock.
struct Clock {
    /// Length of one physics step in seconds of game time.
    static constexpr float kFixedStep = 0.02f;
    /// At most this many physics steps run in one frame, so a slow frame cannot spiral.
    static constexpr int kMaxPhysicsStepsPerFrame = 10;

    float timeScale = 1.0f;
    /// A real frame longer than this counts as this long (seconds), before scaling.
    float maxFrameTime = 0.1f;
    float frameDelta = 0.0f;          // scaled
    float unscaledFrameDelta = 0.0f;  // real
    double gameTime = 0.0;            // sum of scaled frame times
    double realTime = 0.0;            // sum of real frame times
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    double physicsAccumulator = 0.0;
};

}  // namespace engine
