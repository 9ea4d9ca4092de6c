/*
 * Runs an image's alpha cross-fade: CrossFadeAlpha records the start, target and clock, and
 * OnFrame advances it linearly.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

void Image::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (seconds <= 0.0f) {
        fadeAlpha_ = alpha;
        fading_ = false;
        return;
    }
    // Starts from the current value, so replacing a running fade causes no jump.
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.0f;
    fadeRealTime_ = ignoreTimeScale;
    fading_ = true;
    fadeStartFrame_ = GetEngine().GetClock().frameCount;
}

void Image::OnFrame() {
    // The frame that started the fade has already had its time.
    if (!fading_ || Time::FrameCount() == fadeStartFrame_) return;
    fadeElapsed_ += fadeRealTime_ ? Time::UnscaledDelta() : Time::Delta();
    // Fading from 1 to 0 over 2 seconds, 0.5 seconds in: t is 0.25 and the alpha 0.75.
    const float t = std::min(fadeElapsed_ / fadeSeconds_, 1.0f);
    fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1.0f) fading_ = false;
}

}  // namespace engine
