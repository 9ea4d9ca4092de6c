/*
 * Keeps a scene's entities in owning pointers and its components in plain pointer lists, one for
 * all of them and one per frame hook. New objects are listed at once; removed ones are recognised
 * by their own flag and stay listed until SweepRemoved takes them out.
 */
#include "engine/Scene.h"

#include "engine/Component.h"
#include "engine/Entity.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying the owned entities needs the full Entity type, which the header
// only declares.
Scene::~Scene() = default;

Entity& Scene::CreateEntity(std::string name, Entity* parent) {
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name)));
    Entity& entity = *entities_.back();
    if (parent) entity.SetParent(parent, false);
    return entity;
}

std::vector<Entity*> Scene::RootEntities() const {
    std::vector<Entity*> roots;
    for (const auto& e : entities_)
        if (!e->Parent() && !e->IsRemoved()) roots.push_back(e.get());
    return roots;
}

void Scene::AddToPasses(Component& component) {
    components_.push_back(&component);
    for (FrameHook hook : {FrameHook::PhysicsStep, FrameHook::Frame, FrameHook::LateFrame})
        if (component.HearsFrameHook(hook)) withHook_[HookIndex(hook)].push_back(&component);
}

void Scene::SweepRemoved() {
    const auto removed = [](const Component* c) { return c->IsRemoved(); };
    // The plain pointer lists are filtered first: the test reads each component, so it must run
    // before the entities give theirs up.
    std::erase_if(components_, removed);
    for (auto& list : withHook_) std::erase_if(list, removed);
    for (auto& e : entities_) e->SweepRemovedComponents();
    std::erase_if(entities_, [](const auto& e) { return e->IsRemoved(); });
}

Entity* Scene::FindEntity(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Entity* root : RootEntities()) {
        if (root->Name() != head) continue;
        Entity* current = root;
        // For "A/B/C" the head is "A" and the rest "B/C", which the loop walks as "B", then "C".
        // If a step finds no child, the next root with the same name is tried.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (current && !rest.empty()) {
            const std::size_t next = rest.find('/');
            current = current->FindChild(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (current) return current;
    }
    return nullptr;
}

}  // namespace engine
