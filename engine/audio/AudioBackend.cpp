/*
 * Clamps out-of-range volumes for audio backends and logs them.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/Log.h"

#include <cmath>
#include <string>

namespace engine {

float AudioBackend::CheckedVolume(float volume, std::string_view operation) {
    if (volume >= 0.0f && volume <= 1.0f) return volume;
    LogWarning(std::string(operation) + ": volume " + std::to_string(volume) + " is outside [0, 1]; clamped");
    // NaN fails the comparison below, so without this it would become full volume.
    if (std::isnan(volume)) return 0.0f;
    return volume < 0.0f ? 0.0f : 1.0f;
}

}  // namespace engine
