#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.h"

namespace engine {

/// A timeline of keyed properties and named calls, played by an AnimationController state.
struct AnimationClip {
    /// A call made to the animated entity's AnimationEventReceiver components each time
    /// playback reaches `time`, once per pass of the clip.
    struct Event {
        float time = 0.0f;
        std::string call;
    };

    /// The clip's key in the file's "clips" object.
    std::string name;
    /// Length of one pass in seconds; always above 0.
    float duration = 1.0f;
    /// A looping clip starts over at the end; one that does not loop holds its last pose.
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    /// Sorted by time.
    std::vector<Event> events;
};

}  // namespace engine
