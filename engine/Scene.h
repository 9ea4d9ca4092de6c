#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Engine;
class Entity;

/// One open scene: it owns its entities, and through them their components.
/// Closing the scene removes them all.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// The scene's place in the build list, or -1 for a scene made in code.
    int BuildIndex() const { return buildIndex_; }
    Engine& GetEngine() const { return engine_; }

    /// Makes an active entity at the origin, under `parent` (null: top level).
    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    /// Every entity of the scene in creation order.
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }
    /// The top-level entities in creation order.
    std::vector<Entity*> RootEntities() const;
    /// The entity at "Root/Child/..." (names from the top level down), or null.
    Entity* FindEntity(std::string_view path) const;
    std::size_t EntityCount() const { return entities_.size(); }

    /// Every component of the scene in creation order. Removed ones stay listed until
    /// SweepRemoved, so a pass never sees the list shrink.
    const std::vector<Component*>& Components() const { return components_; }
    /// The components whose class overrides `hook`, in creation order, for the engine's
    /// per-frame passes; listed like Components().
    const std::vector<Component*>& ComponentsWith(FrameHook hook) const { return withHook_[HookIndex(hook)]; }
    /// Lists a component that has just come into the scene (Entity::AddComponent does it).
    void AddToPasses(Component& component);
    /// Drops removed components and entities; the engine calls it at the end of the frame.
    void SweepRemoved();

private:
    static constexpr std::size_t HookIndex(FrameHook hook) {
        return hook == FrameHook::PhysicsStep ? 0 : hook == FrameHook::Frame ? 1 : 2;
    }

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Component*> components_;
    std::array<std::vector<Component*>, 3> withHook_;
};

}  // namespace engine
