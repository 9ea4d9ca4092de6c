#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/settings/SettingField.h"

namespace engine {

class ComponentType;
class Entity;
class Scene;

/// One component as a file describes it, checked and ready to build.
struct StoredComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<StoredSetting> settings;
};

/// One entity as a file describes it. Placement is local to the parent.
struct StoredEntity {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    bool isStatic = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    /// Index of the parent in the tree, or -1 at the top.
    int parent = -1;
    std::vector<int> children;
    /// Index of the first entity of the file this entity was read from: the references in its
    /// settings count from there. Non-zero for the copy of a template placed inside another file.
    int base = 0;
    std::vector<StoredComponent> components;
};

/// The entities of a scene or template file, parents before children, checked and ready to
/// build. Building cannot fail: everything that could go wrong was caught while reading.
class StoredTree {
public:
    const std::vector<StoredEntity>& Entities() const { return entities_; }
    std::vector<StoredEntity>& Entities() { return entities_; }
    /// Indices of the entities at the top of the tree.
    std::vector<int> Roots() const;

    /// Appends an entity (its parent must come before it) and returns its index.
    int Add(StoredEntity entity);
    /// Appends a copy of `other` with its top entities under `parent` (-1: at the top), keeping
    /// its references pointing inside the copy. Returns the index of the copy's first entity.
    int Append(const StoredTree& other, int parent);

    /// Makes the entities in `scene`, the top ones under `parent` (null: top level), with their
    /// components and settings; references are filled once every entity and component exists.
    /// Returns the new entities in tree order.
    std::vector<Entity*> Build(Scene& scene, Entity* parent) const;

private:
    std::vector<StoredEntity> entities_;
};

}  // namespace engine
