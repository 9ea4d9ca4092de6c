#pragma once

#include <cstdint>

namespace engine {

/// The one shared random generator of the game.
class Random {
public:
    /// Restarts the sequence; the same seed gives the same draws.
    static void Seed(std::uint64_t seed);
    /// A uniform float from a to b; both ends can come out.
    static float Range(float a, float b);
    /// A uniform integer from a to b - 1; b itself never comes out. Returns a when b <= a.
    static int Range(int a, int b);
    /// A uniform float from 0 to 1, both ends possible.
    static float Value();
};

}  // namespace engine
