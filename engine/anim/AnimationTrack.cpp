#include "engine/anim/AnimationTrack.h"

#include <algorithm>
#include <cassert>

namespace engine {

std::size_t AnimationTrack::StepKey(float time) const {
    assert(!times.empty() && "a track has at least one key");
    // upper_bound: of several keys at one time the last wins, so equal times make a clean jump.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    return after == times.begin() ? 0 : static_cast<std::size_t>(after - times.begin()) - 1;
}

glm::vec4 AnimationTrack::Sample(float time) const {
    assert(!values.empty() && values.size() == times.size() && "numeric track with one value per key");
    const std::size_t key = StepKey(time);
    if (IsStepped() || time <= times.front() || key + 1 >= times.size()) return values[key];
    const float span = times[key + 1] - times[key];
    const float along = span > 0.0f ? (time - times[key]) / span : 1.0f;
    return glm::mix(values[key], values[key + 1], along);
}

}  // namespace engine
