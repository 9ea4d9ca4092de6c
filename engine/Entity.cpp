/*
 * Keeps the tree of entities: their links, their activity and their placement. A change of
 * activity starts in SetActive or SetParent and flows down through RefreshHierarchy to the
 * components' own liveness check. Placement is stored relative to the parent; Moved marks the
 * cached world values stale down the subtree and Recompose rebuilds them from the parent's.
 * Components are owned here, and Attach hands each new one to the engine.
 */
#include "engine/Entity.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

Entity::Entity(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Entity::~Entity() = default;

std::string Entity::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent this changes only the entity's own switch: activeInHierarchy_ stays
    // false and no hook runs.
    activeSelf_ = active;
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    bool anyDeactivated = false;
    RefreshHierarchy(parentActive, anyDeactivated);
}

// Recomputes the subtree's flags first, then tells the components, so that an OnEnable sees
// the whole subtree in its new state.
void Entity::RefreshHierarchy(bool parentActive, bool& anyDeactivated) {
    std::vector<std::pair<Entity*, bool>> changed;  // entity, became inactive
    std::vector<Entity*> stack{this};
    bool first = true;
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        // The parent was popped earlier, so its flag is already the new one; the first entity
        // takes the caller's value instead.
        const bool above = first ? parentActive : e->parent_->activeInHierarchy_;
        first = false;
        const bool now = above && e->activeSelf_;
        if (now != e->activeInHierarchy_) {
            e->activeInHierarchy_ = now;
            changed.emplace_back(e, !now);
        }
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto& [entity, deactivated] : changed) {
        anyDeactivated |= deactivated;
        entity->NotifyLiveChange(deactivated);
    }
}

void Entity::NotifyLiveChange(bool deactivated) {
    // Index loop: a hook may add components to this entity.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Components still waiting in a build batch are left out, as EndBuild refreshes them after
        // OnCreate.
        if (c.created_ && !c.removed_) c.RefreshLive(deactivated);
    }
}

void Entity::SetParent(Entity* parent, bool keepWorldPlacement) {
    assert(parent != this && (!parent || !parent->IsSelfOrDescendantOf(*this)) && "entity loop");
    if (parent == parent_) return;
    // Read before the links change, as afterwards these would give the placement under the new
    // parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Moved();
    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 2 under a parent scale of 4 gives a local scale of 0.5; an axis with parent
        // scale 0 takes the world value undivided.
        const Vec3 above = ParentScale();
        SetLocalScale(Vec3(above.x != 0 ? worldScale.x / above.x : worldScale.x,
                           above.y != 0 ? worldScale.y / above.y : worldScale.y,
                           above.z != 0 ? worldScale.z / above.z : worldScale.z));
    }
    bool anyDeactivated = false;
    RefreshHierarchy(!parent_ || parent_->activeInHierarchy_, anyDeactivated);
}

Entity* Entity::FindChild(std::string_view name) const {
    for (Entity* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

bool Entity::IsSelfOrDescendantOf(const Entity& other) const {
    for (const Entity* e = this; e; e = e->parent_)
        if (e == &other) return true;
    return false;
}

Vec3 Entity::ParentPosition() const { return parent_ ? parent_->Position() : Vec3(0.0f); }
Quat Entity::ParentRotation() const { return parent_ ? parent_->Rotation() : Quat(1, 0, 0, 0); }
Vec3 Entity::ParentScale() const { return parent_ ? parent_->LossyScale() : Vec3(1.0f); }

void Entity::Recompose() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        // With the parent at x 10, scale 2 and no rotation, a local x of 3 gives world x 10 + 2 *
        // 3 = 16.
        const Placement& above = parent_->World();
        world_ = {above.position + above.rotation * (above.scale * localPosition_), above.rotation * localRotation_,
                  above.scale * localScale_};
    }
    worldStale_ = false;
}

void Entity::Moved() {
    // Stopping here relies on a stale entity having no fresh entity below it, and saves repeated
    // walks when one entity is moved several times.
    if (worldStale_) return;
    worldStale_ = true;
    for (Entity* child : children_) child->Moved();
}

void Entity::SetPosition(Vec3 position) {
    if (!parent_) {
        SetLocalPosition(position);
        return;
    }
    // Undoes Recompose in reverse order: for a parent at x 10 with scale 2 and no rotation, world
    // x 16 gives (16 - 10) / 2 = 3. An axis of scale 0 skips the division.
    const Vec3 scale = ParentScale();
    const Vec3 unrotated = glm::inverse(ParentRotation()) * (position - ParentPosition());
    SetLocalPosition(Vec3(scale.x != 0 ? unrotated.x / scale.x : unrotated.x,
                          scale.y != 0 ? unrotated.y / scale.y : unrotated.y,
                          scale.z != 0 ? unrotated.z / scale.z : unrotated.z));
}

void Entity::SetRotation(Quat rotation) { SetLocalRotation(glm::inverse(ParentRotation()) * rotation); }

void Entity::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

Component& Entity::Attach(std::unique_ptr<Component> component) {
    assert(component && !component->entity_ && "a component belongs to one entity");
    // Set before Register, which reaches the scene through it. Outside a batch, OnCreate runs
    // before Attach returns.
    component->entity_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    scene_->GetEngine().Register(added);
    return added;
}

void Entity::SweepRemovedComponents() {
    // components_ owns the components, so erasing them here destroys them.
    std::erase_if(components_, [](const auto& c) { return c->IsRemoved(); });
}

void Entity::Remove(float delaySeconds) { scene_->GetEngine().QueueRemoval(*this, delaySeconds); }

}  // namespace engine
