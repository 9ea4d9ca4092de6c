#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"

namespace engine {

class Component;
enum class FrameHook : std::uint8_t;
class Entity;
class Scene;
class Subsystem;
class Template;

/// The frame loop and the owner of everything that lives in scenes. One engine runs at a time;
/// Engine::Current() reaches it from game code. The order of one frame (ARCHITECTURE.md):
///   input → physics steps (each: every OnPhysicsStep, then the physics world, then its contact
///   calls) → frame steps → timed routines → late steps → drawing → removals and scene changes.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; asserts that there is one.
    static Engine& Current();
    static bool HasCurrent();

    SceneManager& Scenes() { return scenes_; }
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    /// Adds a service the frame calls at its fixed points, in the order added. Not owned.
    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);

    /// Runs one frame that took `realSeconds` of real time.
    void RunFrame(float realSeconds);

    /// Places a copy of `templ` at world `position` and `rotation`, under `parent` (null: top
    /// level, in the active scene). The copy gets its OnCreate / OnEnable calls before this returns.
    Entity& Instantiate(const Template& templ, Vec3 position, Quat rotation, Entity* parent = nullptr);
    /// The same, with the rotation the template holds.
    Entity& Instantiate(const Template& templ, Vec3 position, Entity* parent = nullptr);

    /// The first entity tagged `tag` that is active in the hierarchy, in any open scene; null if none.
    Entity* FindWithTag(std::string_view tag) const;
    /// Every entity tagged `tag` that is active in the hierarchy.
    std::vector<Entity*> FindAllWithTag(std::string_view tag) const;

    /// Makes `service` findable by its type (a physics world, the renderer, the settings store).
    /// Not owned; null withdraws it. Components look services up once, in OnCreate or OnStart.
    template <class T>
    void Provide(T* service) {
        if (service)
            services_[std::type_index(typeid(T))] = service;
        else
            services_.erase(std::type_index(typeid(T)));
    }
    /// The service of type T, or null when none was provided.
    template <class T>
    T* Find() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Groups lifecycle calls: components added inside a batch get OnCreate / OnEnable when the
    /// outermost batch ends, in the order added, so references between them are already set.
    void BeginBuild();
    void EndBuild();

private:
    // The lifecycle calls that components, entities and the scene manager ask of the engine
    // (register, queue a start or a removal, close a scene) are not for game code.
    friend class Component;
    friend class Entity;
    friend class SceneManager;

    struct DelayedRemoval {
        std::weak_ptr<const char> life;
        Entity* entity;
        double dueAt;
    };

    void Register(Component& component);
    void QueueStart(Component& component);
    void QueueRemoval(Entity& entity, float delaySeconds);
    void QueueComponentRemoval(Component& component);
    void FlushStarts();
    template <class Step>
    void ForEachLive(FrameHook hook, Step step);
    void RunPhysicsSteps();
    void ApplyRemovals();
    void RemoveNow(Entity& entity);
    void RemoveNow(const std::vector<Entity*>& roots);
    void CloseScene(Scene& scene);
    void SweepComponentLists();

    Clock clock_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    std::vector<Subsystem*> subsystems_;
    int buildDepth_ = 0;
    std::vector<Component*> built_;
    std::vector<std::pair<std::weak_ptr<const char>, Component*>> pendingStarts_;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<std::pair<std::weak_ptr<const char>, Entity*>> removals_;
    std::vector<std::pair<std::weak_ptr<const char>, Component*>> componentRemovals_;
    bool sweepNeeded_ = false;
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace engine
