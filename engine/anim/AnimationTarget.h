#pragma once

#include <string>

#include "engine/Color.h"

namespace engine {

/// A component whose look an animation clip can key: sprite displays and UI images and labels
/// implement it. Each call does nothing by default.
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    /// Shows the sprite at `contentPath`.
    virtual void SetAnimatedSprite(const std::string& /*contentPath*/) {}
    /// Sets the tint colour (alpha included).
    virtual void SetAnimatedColor(Color /*color*/) {}
    /// Sets only the alpha.
    virtual void SetAnimatedAlpha(float /*alpha*/) {}
};

}  // namespace engine
