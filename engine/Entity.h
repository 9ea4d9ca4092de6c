#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Scene;

/// A named, tagged thing in a scene with a placement, a parent, ordered children and
/// components. Made by Scene::CreateEntity or by copying a template; removed through Remove.
class Entity : public Object {
public:
    Entity(Scene& scene, std::string name);
    ~Entity() override;

    // --- identity -------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// A hint for the physics and drawing layers: the entity never moves.
    bool IsStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }
    Scene& GetScene() const { return *scene_; }
    /// "Root/Child/Grandchild": names from the top level down to this entity.
    std::string Path() const;

    // --- activity -------------------------------------------------------------------------
    /// The entity's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active only if it and all its ancestors are.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own flag; components below that change liveness get OnEnable / OnDisable at
    /// once, parents before children. Deactivation stops their timed routines for good.
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------------
    Entity* Parent() const { return parent_; }
    const std::vector<Entity*>& Children() const { return children_; }
    /// Moves the entity under `parent` (null: top level), last among its children. With
    /// `keepWorldPlacement` the world placement is kept, else the local one.
    void SetParent(Entity* parent, bool keepWorldPlacement = true);
    /// The first direct child called `name`, or null.
    Entity* FindChild(std::string_view name) const;
    /// Whether `other` is this entity or one of its ancestors.
    bool IsSelfOrDescendantOf(const Entity& other) const;

    // --- placement ------------------------------------------------------------------------
    // The world placement is worked out from the parent's when it is asked for and kept until
    // the entity or an ancestor is placed again, so reading it costs nothing on an entity that
    // has not moved. Entities belong to the thread that runs the engine.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) {
        localPosition_ = position;
        Moved();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) {
        localRotation_ = glm::normalize(rotation);
        Moved();
    }
    /// The largest part of a local scale, either way, that a scene file or an animation may
    /// give: the shipped ones keep within 3, and a scale far past this only overflows pixels.
    static constexpr float kMostFileScale = 1000.0f;
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) {
        localScale_ = scale;
        Moved();
    }

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 position);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat rotation);
    /// The product of the scales from the top level down (exact without rotated parents).
    Vec3 LossyScale() const { return World().scale; }

    /// Moves along the entity's own axes: the step turns with the world rotation and is not scaled.
    void Translate(Vec3 step) { SetPosition(Position() + Rotation() * step); }
    /// Moves along the world axes.
    void TranslateWorld(Vec3 step) { SetPosition(Position() + step); }
    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Up() const { return Rotation() * kUp; }
    Vec3 Right() const { return Rotation() * kRight; }
    /// Turns the entity so that its forward points at `target`, with `up` as the up direction.
    void LookAt(Vec3 target, Vec3 up = kUp);

    // --- components -----------------------------------------------------------------------
    /// Adds a component. Outside a scene build it gets OnCreate (and OnEnable when live) at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    /// The first component of type T on this entity, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsRemoved()) return typed;
        return nullptr;
    }
    /// Every component of type T on this entity, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsRemoved()) found.push_back(typed);
        return found;
    }
    /// The first T on this entity, else on its descendants depth first in child order.
    /// Inactive descendants are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* own = GetComponent<T>()) return own;
        for (Entity* child : children_) {
            if (!includeInactive && !child->ActiveInHierarchy()) continue;
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    /// The first T on this entity, else on the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (T* found = e->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // --- removal --------------------------------------------------------------------------
    /// Removes the entity with its children at the end of this frame, or once `delaySeconds`
    /// of scaled game time have passed.
    void Remove(float delaySeconds = 0.0f);
    /// Removal has been requested and is due by the end of this frame.
    bool IsBeingRemoved() const { return removing_; }
    /// Torn down: its components have heard OnRemove; the scene drops it at the end of the frame.
    bool IsRemoved() const { return dead_; }
    /// Drops the components removed from this entity; the scene calls it at the end of the frame.
    void SweepRemovedComponents();

private:
    // Removal tears a whole subtree down at once: the engine marks, detaches and unlinks it.
    friend class Engine;

    /// The world placement, as the parent's placement composed with the local one.
    struct Placement {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    Component& Attach(std::unique_ptr<Component> component);
    void RefreshHierarchy(bool parentActive, bool& anyDeactivated);
    void NotifyLiveChange(bool deactivated);
    const Placement& World() const {
        if (worldStale_) Recompose();
        return world_;
    }
    void Recompose() const;
    /// The entity or an ancestor was placed: the world placement of its subtree is worked out again.
    void Moved();
    Vec3 ParentPosition() const;
    Quat ParentRotation() const;
    Vec3 ParentScale() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool static_ = false;
    bool removing_ = false;
    bool dead_ = false;  // torn down; erased from the scene at the end of the frame
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // A stale entity has only stale descendants, so Moved() stops at the first stale one.
    mutable Placement world_;
    mutable bool worldStale_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
