/*
 * Writes the layout's Offset on each frame as the place remembered at start plus a displacement
 * computed from total time, so no error builds up between frames.
 */
#include "engine/ui/FloatingDecoration.h"

#include <cmath>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void FloatingDecoration::OnStart() {
    layout_ = GetEntity().GetComponent<RectLayout>();
    if (layout_) home_ = layout_->Offset;
}

Vec2 FloatingDecoration::Displacement(double seconds) const {
    const double t = seconds + Phase;
    constexpr double kTurn = 6.283185307179586;
    const float sway = SwayPeriod > 0.0f ? static_cast<float>(std::sin(kTurn * t / SwayPeriod)) : 0.0f;
    float rise = 0.0f;
    // At speed 100 and distance 600, 7 seconds give 700, wrapped to a rise of 100; the guard also
    // keeps fmod from a zero divisor.
    if (RiseSpeed > 0.0f && RiseDistance > 0.0f)
        rise = static_cast<float>(std::fmod(t * RiseSpeed, static_cast<double>(RiseDistance)));
    return {Sway.x * sway, Sway.y * sway - rise};
}

void FloatingDecoration::OnFrame() {
    elapsed_ += Time::UnscaledDelta();
    if (layout_) layout_->Offset = home_ + Displacement(elapsed_);
}

}  // namespace engine
