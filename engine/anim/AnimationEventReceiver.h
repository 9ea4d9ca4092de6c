#pragma once

#include <string_view>

namespace engine {

/// Implemented by a component that wants the calls of the clips played by an
/// AnimationController on its own entity. Every live component of that entity implementing it
/// gets each call, in component order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Playback reached the clip event called `name`. May change the controller's parameters
    /// or state; a new state starts playing from the next frame.
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

}  // namespace engine
