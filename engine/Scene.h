#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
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

private:
    friend class Engine;
    friend class Entity;

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Entity>> entities_;
    // Every component of the scene, for the per-frame passes; removed ones are nulled and
    // swept at the end of the frame so the passes never see the vector shrink.
    std::vector<Component*> components_;
    bool closing_ = false;
};

}  // namespace engine
