#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A named, immutable sound: mono signed 16-bit samples at kSampleRate. Shared between the
/// library that made it and the audio back ends that play it, usually via
/// std::shared_ptr<const SoundClip>.
class SoundClip {
public:
    /// Every clip in the game uses this rate; the mixer back end converts for the device.
    static constexpr int kSampleRate = 44100;

    /// `loopable` marks a clip whose end joins its start without a click.
    SoundClip(std::string name, std::vector<std::int16_t> samples, bool loopable = false);

    /// The name the clip is known by, e.g. "gem" for content/sounds/gem.json.
    const std::string& Name() const { return name_; }
    /// The mono samples, in play order.
    std::span<const std::int16_t> Samples() const { return samples_; }
    /// How long the clip plays once through, in seconds.
    double DurationSeconds() const;
    /// Whether the clip was made to repeat seamlessly.
    bool IsLoopable() const { return loopable_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    bool loopable_;
};

}  // namespace engine
