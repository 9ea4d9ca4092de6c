/*
 * Keeps the entities of a file in one flat list linked by index, and turns that list into live
 * entities in passes. Build first makes the entities, then attaches components with their plain
 * settings, and last writes the settings that point at entities. The passes rely on parents
 * standing before their children, an order that Add asserts and Append keeps.
 */
#include "engine/scene/StoredTree.h"

#include <cassert>
#include <span>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/scene/BuiltEntities.h"
#include "engine/scene/ComponentType.h"

namespace engine {
namespace {

Entity& MakeEntity(Scene& scene, const StoredEntity& stored, Entity* parent) {
    Entity& entity = scene.CreateEntity(stored.name, parent);
    entity.SetTag(stored.tag);
    entity.SetStatic(stored.isStatic);
    entity.SetLocalPosition(stored.position);
    entity.SetLocalRotation(stored.rotation);
    entity.SetLocalScale(stored.scale);
    entity.SetActive(stored.active);
    return entity;
}

}  // namespace

std::vector<int> StoredTree::Roots() const {
    std::vector<int> roots;
    for (std::size_t i = 0; i < entities_.size(); ++i)
        if (entities_[i].parent < 0) roots.push_back(static_cast<int>(i));
    return roots;
}

int StoredTree::Add(StoredEntity entity) {
    const int index = static_cast<int>(entities_.size());
    assert(entity.parent < index && "a parent comes before its children");
    if (entity.parent >= 0) entities_[static_cast<std::size_t>(entity.parent)].children.push_back(index);
    entities_.push_back(std::move(entity));
    return index;
}

int StoredTree::Append(const StoredTree& other, int parent) {
    const int offset = static_cast<int>(entities_.size());
    for (const StoredEntity& source : other.entities_) {
        StoredEntity copy = source;
        copy.children.clear();  // Add links them again
        // Indices in the copy shift by `offset`. Appending to a tree of 5 entities under parent 2
        // turns a top entity's parent -1 into 2, a child's parent 0 into 5 and a base of 0 into 5.
        copy.parent = source.parent < 0 ? parent : source.parent + offset;
        copy.base = source.base + offset;
        Add(std::move(copy));
    }
    return offset;
}

std::vector<Entity*> StoredTree::Build(Scene& scene, Entity* parent) const {
    Engine& engine = scene.GetEngine();
    engine.BeginBuild();  // components hear OnCreate only once every setting is written
    std::vector<Entity*> built;
    built.reserve(entities_.size());
    // A parent's slot in `built` is filled by the time its child is made, because parents come
    // first.
    for (const StoredEntity& stored : entities_)
        built.push_back(
            &MakeEntity(scene, stored, stored.parent < 0 ? parent : built[static_cast<std::size_t>(stored.parent)]));

    struct Waiting {
        Component* component;
        const StoredComponent* stored;
        int base;
    };
    std::vector<Waiting> withReferences;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const StoredEntity& stored = entities_[i];
        // Reference indices count from the start of the entity's own file, so the view begins at
        // its base: with base 5, index 2 means built[7].
        const BuiltEntities fromItsFile(std::span<Entity* const>(built).subspan(static_cast<std::size_t>(stored.base)));
        for (const StoredComponent& storedComponent : stored.components) {
            std::unique_ptr<Component> component = storedComponent.type->Create();
            bool refers = false;
            // References wait, since their target may still lack the component that a Ref looks
            // up, and a lookup made too early would give null.
            for (const StoredSetting& setting : storedComponent.settings) {
                if (setting.reference)
                    refers = true;
                else
                    setting.apply(*component, fromItsFile);
            }
            Component& added = built[i]->AddComponent(std::move(component));
            if (!storedComponent.enabled) added.SetEnabled(false);
            if (refers) withReferences.push_back({&added, &storedComponent, stored.base});
        }
    }
    for (const Waiting& waiting : withReferences) {
        const BuiltEntities fromItsFile(
            std::span<Entity* const>(built).subspan(static_cast<std::size_t>(waiting.base)));
        for (const StoredSetting& setting : waiting.stored->settings)
            if (setting.reference) setting.apply(*waiting.component, fromItsFile);
    }
    engine.EndBuild();
    return built;
}

}  // namespace engine
