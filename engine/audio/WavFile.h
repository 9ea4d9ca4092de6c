#pragma once

#include "engine/audio/SoundClip.h"

#include <filesystem>

namespace engine {

/// Writes `clip` as a mono 16-bit PCM WAV file at SoundClip::kSampleRate, for listening to a
/// sound outside the game. Logs the path and reason and returns false when it cannot write.
bool SaveWav(const std::filesystem::path& path, const SoundClip& clip);

}  // namespace engine
