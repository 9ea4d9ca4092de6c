#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Contact.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Entity;

/// A piece of behaviour attached to an entity. The engine calls the On... hooks at fixed
/// moments; every hook does nothing by default. The order (see ARCHITECTURE.md):
/// OnCreate once when the component comes into a scene; OnEnable each time it becomes live
/// (enabled, on an entity active in the hierarchy); OnStart once, in the first frame in which
/// it is live; then each frame OnPhysicsStep (0 or more times), OnFrame and OnLateFrame while
/// live; OnDisable each time it stops being live; OnRemove once when it leaves the scene.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The entity this component sits on.
    Entity& GetEntity() const { return *entity_; }
    /// The engine that runs this component's scene.
    Engine& GetEngine() const;

    /// The component's own switch; a disabled component gets no steps.
    bool Enabled() const { return enabled_; }
    /// Switches the component; OnEnable or OnDisable follow at once when liveness changes.
    void SetEnabled(bool enabled);
    /// Enabled, created, not removed, and on an entity that is active in the hierarchy.
    bool IsLive() const;
    /// OnStart has run.
    bool HasStarted() const { return started_; }
    /// It has left its scene (OnRemove has run or is running); it gets no more calls.
    bool IsRemoved() const { return removed_; }
    /// Asks for this component alone to be removed at the end of the frame.
    void Remove();

    /// Starts a timed routine owned by this component. It runs at once up to its first wait.
    /// Refused, with a log line, while the component is not live.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component; an unknown or finished id is ignored.
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnRemove() {}

    /// Contact hooks, called after a physics step for shapes on this entity, and for shapes on
    /// descendants that belong to this entity's physics body.
    virtual void OnTriggerBegin(const TriggerContact&) {}
    virtual void OnTriggerStay(const TriggerContact&) {}
    virtual void OnTriggerEnd(const TriggerContact&) {}
    virtual void OnSolidBegin(const SolidContact&) {}
    virtual void OnSolidEnd(const SolidContact&) {}

private:
    // The lifecycle flags belong to the engine's passes and the entity's activation: neither is
    // for game code to set.
    friend class Entity;
    friend class Engine;

    /// Calls OnEnable or OnDisable when liveness has changed since the last call.
    void RefreshLive(bool entityJustDeactivated);

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool notifiedLive_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool startQueued_ = false;
};

}  // namespace engine
