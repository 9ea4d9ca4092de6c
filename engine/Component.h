#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Contact.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Entity;
class Component;

/// The per-frame hooks of a component, as flags: the engine calls a component's hook only when
/// its class (or a class between it and Component) overrides it.
enum class FrameHook : std::uint8_t { PhysicsStep = 1, Frame = 2, LateFrame = 4 };
inline constexpr std::uint8_t kEveryFrameHook = 7;

/// The frame hooks class T overrides, decided once per class when it is compiled. A hook that
/// cannot be told (hidden or out of reach) counts as overridden.
template <class T>
constexpr std::uint8_t FrameHooksOf();

/// Makes a component of class T that is called only for the frame hooks it overrides. Components
/// made in other ways (std::make_unique) hear every frame hook, which costs time but changes
/// nothing. Entity::AddComponent<T> and scene files make them this way.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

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
    /// Whether the engine calls `hook` on it (see MakeComponent).
    bool HearsFrameHook(FrameHook hook) const { return (frameHooks_ & static_cast<std::uint8_t>(hook)) != 0; }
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

    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

    /// Calls OnEnable or OnDisable when liveness has changed since the last call.
    void RefreshLive(bool entityJustDeactivated);

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool notifiedLive_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool startQueued_ = false;
    std::uint8_t frameHooks_ = kEveryFrameHook;  // FrameHook flags
};

namespace component_detail {

// Whether &T::Hook names Component's own do-nothing hook: an override, in T or in a class
// between them, would name a member of that class instead.
template <class Hook>
constexpr bool NamesComponentsOwn(Hook) {
    return std::is_same_v<Hook, void (Component::*)()>;
}

constexpr std::uint8_t FlagIf(bool overridden, FrameHook hook) {
    return overridden ? static_cast<std::uint8_t>(hook) : 0;
}

}  // namespace component_detail

template <class T>
constexpr std::uint8_t FrameHooksOf() {
    using component_detail::FlagIf;
    using component_detail::NamesComponentsOwn;
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::OnPhysicsStep; })
        hooks |= FlagIf(!NamesComponentsOwn(&T::OnPhysicsStep), FrameHook::PhysicsStep);
    else
        hooks |= FlagIf(true, FrameHook::PhysicsStep);
    if constexpr (requires { &T::OnFrame; })
        hooks |= FlagIf(!NamesComponentsOwn(&T::OnFrame), FrameHook::Frame);
    else
        hooks |= FlagIf(true, FrameHook::Frame);
    if constexpr (requires { &T::OnLateFrame; })
        hooks |= FlagIf(!NamesComponentsOwn(&T::OnLateFrame), FrameHook::LateFrame);
    else
        hooks |= FlagIf(true, FrameHook::LateFrame);
    return hooks;
}

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    constexpr std::uint8_t hooks = FrameHooksOf<T>();
    component->frameHooks_ = hooks;
    return component;
}

}  // namespace engine
