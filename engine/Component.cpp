/*
 * Turns changes to a component's switch or its entity's activity into paired OnEnable and
 * OnDisable calls, and hands starts, removals and routines to the engine reached through the
 * entity's scene.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() = default;

Engine& Component::GetEngine() const { return entity_->GetScene().GetEngine(); }

// created_ is tested before entity_ is followed, so an unattached component just answers false.
bool Component::IsLive() const { return created_ && enabled_ && !removed_ && entity_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive(false);
}

void Component::RefreshLive(bool entityJustDeactivated) {
    // Entity deactivation ends the routines; SetEnabled passes false, so they outlast a mere
    // disable.
    if (entityJustDeactivated) GetEngine().Routines().StopAll(*this);
    const bool live = IsLive();
    if (live == notifiedLive_) return;
    // Stored before the hook runs, so a SetEnabled call inside the hook compares against the new
    // state.
    notifiedLive_ = live;
    if (live) {
        CallGuarded(*this, "OnEnable", [this] { OnEnable(); });
        if (!started_) GetEngine().QueueStart(*this);
    } else {
        CallGuarded(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::Remove() { GetEngine().QueueComponentRemoval(*this); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!IsLive()) {
        LogWarning(entity_->Path() + ": a timed routine cannot start while the component is inactive");
        return 0;
    }
    Engine& engine = GetEngine();
    return engine.Routines().Start(*this, std::move(routine), engine.GetClock());
}

void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

}  // namespace engine
