/*
 * Stores a clip's moved-in name and samples; length follows from the count, so 22050 samples last
 * 0.5 s.
 */
#include "engine/audio/SoundClip.h"

namespace engine {

SoundClip::SoundClip(std::string name, std::vector<std::int16_t> samples, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), loopable_(loopable) {}

double SoundClip::DurationSeconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

}  // namespace engine
