#include "engine/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(0x7A1D3F00DULL);
    return generator;
}

// 2^20 + 1 evenly spaced values from 0 to 1, so that both ends are reachable; fine enough for
// any range the game draws from.
constexpr std::uint64_t kSteps = 1u << 20;

// The high and low halves of the 128-bit product of a and b.
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
    const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kHalf);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
    low = (middle << 32) | (lowLow & kHalf);
    high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

// A uniform whole number below `count` (at least 1). The standard distributions are free to
// differ between standard libraries, and do (the desktop's libstdc++ and the browser's libc++),
// so a seed gave other creatures in the browser: this is the draw libstdc++ makes for a 64-bit
// generator (Lemire's multiply and reject), written out so every build makes the same one.
std::uint64_t Below(std::uint64_t count) {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    MultiplyWide(Generator()(), count, high, low);
    if (low < count) {
        const std::uint64_t threshold = (0 - count) % count;
        while (low < threshold) MultiplyWide(Generator()(), count, high, low);
    }
    return high;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

float Random::Value() {
    return static_cast<float>(static_cast<double>(Below(kSteps + 1)) / static_cast<double>(kSteps));
}

float Random::Range(float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * Value()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto count = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(Below(count)));
}

}  // namespace engine
