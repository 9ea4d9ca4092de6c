/*
 * Restarts a clock at each enable and writes elapsed_ / Seconds as the group's alpha; 0.05 of 0.2
 * seconds gives 0.25.
 */
#include "engine/ui/FadeInOnEnable.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/FadingGroup.h"

namespace engine {

void FadeInOnEnable::Show(float alpha) {
    if (auto* group = GetEntity().GetComponent<FadingGroup>()) group->Alpha = alpha;
}

void FadeInOnEnable::OnEnable() {
    elapsed_ = 0.0f;
    // OnFrame writes nothing without a duration, so full alpha is set here.
    Show(Seconds > 0.0f ? 0.0f : 1.0f);
}

void FadeInOnEnable::OnFrame() {
    if (Seconds <= 0.0f) return;
    elapsed_ += Time::UnscaledDelta();
    Show(std::min(elapsed_ / Seconds, 1.0f));
}

}  // namespace engine
