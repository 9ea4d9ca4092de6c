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

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

float Random::Value() {
    std::uniform_int_distribution<std::uint64_t> steps(0, kSteps);
    return static_cast<float>(static_cast<double>(steps(Generator())) / static_cast<double>(kSteps));
}

float Random::Range(float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * Value()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> values(a, b - 1);
    return values(Generator());
}

}  // namespace engine
