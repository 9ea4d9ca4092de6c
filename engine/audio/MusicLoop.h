#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A rendered music track: mono signed 16-bit samples that repeat seamlessly, the last sample
/// leading into the first. Music is kept at half the effects' rate: it carries nothing above
/// 11 kHz worth the memory, and all the game's tracks then fit in a few megabytes.
class MusicLoop {
public:
    static constexpr int kSampleRate = 22050;

    MusicLoop(std::string name, std::vector<std::int16_t> samples);

    /// A loop of `frames` frames that holds no samples and plays as silence: what a silent run
    /// times its music with, without rendering it.
    static MusicLoop StandIn(std::string name, std::size_t frames);

    /// The name the loop is known by, e.g. "menu" for content/music/menu.json.
    const std::string& Name() const { return name_; }
    /// The samples in play order; empty for a stand-in.
    std::span<const std::int16_t> Samples() const { return samples_; }
    /// How many frames one time through lasts.
    std::size_t FrameCount() const { return frames_; }
    double DurationSeconds() const { return static_cast<double>(frames_) / kSampleRate; }
    /// The memory the samples take.
    std::size_t SampleBytes() const { return samples_.size() * sizeof(std::int16_t); }

private:
    MusicLoop(std::string name, std::vector<std::int16_t> samples, std::size_t frames);

    std::string name_;
    std::vector<std::int16_t> samples_;
    std::size_t frames_;
};

}  // namespace engine
