#pragma once

#include <cstdint>
#include <span>

namespace engine {

/// The level reported for a signal with no energy at all, in dBFS.
inline constexpr double kSilenceDb = -120.0;

/// The stretch over which loudness is averaged, in seconds: roughly how long the ear integrates,
/// so a short click counts as quieter than the same level held.
inline constexpr double kLoudnessWindowSeconds = 0.1;

/// Loudness of the loudest kLoudnessWindowSeconds of `samples` (full scale = 1.0): the RMS of
/// that window in dBFS, where a full-scale sine measures about -3 dBFS. Sounds shorter than the
/// window count as padded with silence. kSilenceDb for silence or an empty span.
double ShortTermLoudnessDb(std::span<const float> samples, int sampleRate);

/// Same measure for 16-bit samples, full scale = 32767.
double ShortTermLoudnessDb(std::span<const std::int16_t> samples, int sampleRate);

/// The largest absolute sample in dBFS (full scale = 32767); kSilenceDb for silence.
double PeakDb(std::span<const std::int16_t> samples);

}  // namespace engine
