#include "engine/audio/MusicLoop.h"

namespace engine {

MusicLoop::MusicLoop(std::string name, std::vector<std::int16_t> samples)
    : MusicLoop(std::move(name), std::move(samples), 0) {
    frames_ = samples_.size();
}

MusicLoop::MusicLoop(std::string name, std::vector<std::int16_t> samples, std::size_t frames)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(frames) {}

MusicLoop MusicLoop::StandIn(std::string name, std::size_t frames) { return MusicLoop(std::move(name), {}, frames); }

}  // namespace engine
