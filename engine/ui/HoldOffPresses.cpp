/*
 * Times a grace period on the real clock from each enable, and answers for an entity by climbing
 * its parents until some live guard is still within its period.
 */
#include "engine/ui/HoldOffPresses.h"

#include "engine/Entity.h"
#include "engine/Time.h"

namespace engine {

void HoldOffPresses::OnEnable() { shownAt_ = Time::RealNow(); }

bool HoldOffPresses::HoldsOffNow() const {
    return IsLive() && Seconds > 0.0f && Time::RealNow() - shownAt_ < static_cast<double>(Seconds);
}

bool HoldOffPresses::HoldsOffPressesOn(const Entity& entity) {
    for (const Entity* e = &entity; e; e = e->Parent())
        for (const HoldOffPresses* guard : e->GetComponents<HoldOffPresses>())
            if (guard->HoldsOffNow()) return true;
    return false;
}

}  // namespace engine
