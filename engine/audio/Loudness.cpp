/*
 * Measures how loud samples are by turning a linear level, either the loudest window's RMS or the
 * largest sample, into decibels.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

constexpr double kFullScale16 = 32767.0;

// A level of 0.5 gives about -6 dB; zero skips the logarithm, which would be minus infinity.
double ToDb(double level) { return level > 0.0 ? std::max(kSilenceDb, 20.0 * std::log10(level)) : kSilenceDb; }

// Slides the window one sample at a time with a running sum, so the cost stays linear.
template <typename Sample>
double LoudestWindowRms(std::span<const Sample> samples, int sampleRate, double fullScale) {
    // 4410 samples at 44100 Hz; the minimum of 1 keeps the later division valid at tiny rates.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(kLoudnessWindowSeconds * sampleRate));
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double in = samples[i] / fullScale;
        sum += in * in;
        if (i >= window) {
            const double out = samples[i - window] / fullScale;
            sum -= out * out;
        }
        loudest = std::max(loudest, sum);
    }
    // Divides by the full window even for shorter input, so 2205 full-scale samples at 44100 Hz
    // give about 0.707, or -3 dB.
    return std::sqrt(loudest / static_cast<double>(window));
}

}  // namespace

double ShortTermLoudnessDb(std::span<const float> samples, int sampleRate) {
    return ToDb(LoudestWindowRms(samples, sampleRate, 1.0));
}

double ShortTermLoudnessDb(std::span<const std::int16_t> samples, int sampleRate) {
    return ToDb(LoudestWindowRms(samples, sampleRate, kFullScale16));
}

double PeakDb(std::span<const std::int16_t> samples) {
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which 16 bits cannot hold.
    for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return ToDb(peak / kFullScale16);
}

}  // namespace engine
