/*
 * Drives the frame and carries out the lifecycle of components and entities. RunFrame advances the
 * clock, then runs physics steps, starts, frame hooks, routines, late hooks and drawing, and
 * leaves queued removals and scene changes for the end, so that hooks do not lose objects in the
 * middle of a pass. A new component passes through Register, becomes live, waits in pendingStarts_
 * and gets steps once FlushStarts has started it. The start and removal queues pair a raw pointer
 * with a weak life token, which must be checked before the pointer is used.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Subsystem.h"
#include "engine/Template.h"

namespace engine {
namespace {

Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// Every entity of the subtree below `root`, parents before children.
std::vector<Entity*> Subtree(Entity& root) {
    // An explicit stack replaces recursion. Children are pushed last to first so that the first is
    // popped next: a root with children A and B, where A holds C, gives root, A, C, B.
    std::vector<Entity*> order;
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        order.push_back(e);
        const auto& children = e->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace

Engine::Engine() : scenes_(*this) {
    assert(!CurrentEngine() && "one engine runs at a time");
    CurrentEngine() = this;
}

Engine::~Engine() {
    // Closed while this engine is still current, so code run by the closing can call Current().
    scenes_.CloseAll();
    CurrentEngine() = nullptr;
}

Engine& Engine::Current() {
    assert(CurrentEngine() && "no engine is running");
    return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }

void Engine::AddSubsystem(Subsystem& subsystem) { subsystems_.push_back(&subsystem); }

void Engine::RemoveSubsystem(Subsystem& subsystem) { std::erase(subsystems_, &subsystem); }

// --- the frame ------------------------------------------------------------------------------

void Engine::RunFrame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    clock_.frameCount += 1;
    clock_.unscaledFrameDelta = realSeconds;
    // The cap applies before the scale: 0.25 s real at maxFrameTime 0.1 and timeScale 0.5 gives
    // 0.05 s of game time, while realTime still grows by 0.25.
    clock_.frameDelta = std::min(realSeconds, clock_.maxFrameTime) * clock_.timeScale;
    clock_.gameTime += clock_.frameDelta;
    clock_.realTime += realSeconds;

    for (Subsystem* s : subsystems_) s->OnFrameBegin();
    RunPhysicsSteps();

    FlushStarts();
    ForEachLive(FrameHook::Frame, [](Component& c) { CallGuarded(c, "OnFrame", [&] { c.OnFrame(); }); });
    routines_.Tick(clock_);
    ForEachLive(FrameHook::LateFrame, [](Component& c) { CallGuarded(c, "OnLateFrame", [&] { c.OnLateFrame(); }); });

    for (Subsystem* s : subsystems_) s->OnDraw();

    ApplyRemovals();
    scenes_.ApplyPendingChanges();
    SweepComponentLists();
    for (Subsystem* s : subsystems_) s->OnFrameEnd();
}

void Engine::RunPhysicsSteps() {
    constexpr double kSlack = 1e-7;  // keeps 0.02 s steps exact against summed frame times
    // Time left from earlier frames counts too: 0.01 s left plus 0.035 s new gives two steps and
    // leaves 0.005 s.
    clock_.physicsAccumulator += clock_.frameDelta;
    int steps = 0;
    while (clock_.physicsAccumulator + kSlack >= Clock::kFixedStep && steps < Clock::kMaxPhysicsStepsPerFrame) {
        clock_.physicsAccumulator -= Clock::kFixedStep;
        ++steps;
        clock_.inPhysicsStep = true;
        FlushStarts();
        ForEachLive(FrameHook::PhysicsStep,
                    [](Component& c) { CallGuarded(c, "OnPhysicsStep", [&] { c.OnPhysicsStep(); }); });
        for (Subsystem* s : subsystems_) s->OnPhysicsWorldStep(Clock::kFixedStep);
        clock_.inPhysicsStep = false;
    }
    // A frame that hit the cap drops its backlog: the game slows down instead of spiralling.
    if (steps == Clock::kMaxPhysicsStepsPerFrame) clock_.physicsAccumulator = std::min(clock_.physicsAccumulator, 0.0);
    // The slack can let a step run slightly early and leave a rest just below zero, which is cut
    // to zero here.
    clock_.physicsAccumulator = std::max(clock_.physicsAccumulator, 0.0);
}

// Only components whose class overrides the hook are listed for it: the others would do nothing.
template <class Step>
void Engine::ForEachLive(FrameHook hook, Step step) {
    for (const auto& scene : scenes_.OpenScenes()) {
        const auto& list = scene->ComponentsWith(hook);
        const std::size_t count = list.size();  // components added now wait for their start
        // Indexing up to a fixed count keeps the loop valid if a hook makes the list grow.
        // Liveness is checked at each turn, since an earlier hook may have switched this component
        // off.
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->IsLive()) step(*c);
        }
    }
}

void Engine::FlushStarts() {
    // A start may create components that start in the same pass.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& [life, component] : batch) {
            if (life.expired()) continue;
            // Cleared even when the start is then skipped, so a component that is not live now can
            // be queued again when it next becomes live.
            component->startQueued_ = false;
            if (component->started_ || !component->IsLive()) continue;
            component->started_ = true;
            CallGuarded(*component, "OnStart", [c = component] { c->OnStart(); });
        }
    }
}

// --- building -------------------------------------------------------------------------------

void Engine::Register(Component& component) {
    // Listed at once even inside a batch; with created_ still false it is not live, so the passes
    // skip it.
    component.entity_->GetScene().AddToPasses(component);
    if (buildDepth_ > 0) {
        built_.push_back(&component);
        return;
    }
    component.created_ = true;
    CallGuarded(component, "OnCreate", [&] { component.OnCreate(); });
    component.RefreshLive(false);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    // The depth is zero again by now, so a hook that instantiates a template completes its own
    // batch inside the loop below; moving the list out keeps the two apart. A live component gets
    // OnEnable right after its OnCreate, before the next one's OnCreate.
    auto built = std::move(built_);
    built_.clear();
    for (Component* c : built) {
        c->created_ = true;
        CallGuarded(*c, "OnCreate", [c] { c->OnCreate(); });
        c->RefreshLive(false);
    }
}

void Engine::QueueStart(Component& component) {
    if (component.startQueued_) return;
    component.startQueued_ = true;
    pendingStarts_.emplace_back(component.Life(), &component);
}

Entity& Engine::Instantiate(const Template& templ, Vec3 position, Quat rotation, Entity* parent) {
    Scene* scene = parent ? &parent->GetScene() : scenes_.ActiveScene();
    assert(scene && "no open scene to place a template copy in");
    BeginBuild();
    Entity& root = templ.Build(*scene, parent);
    root.SetPosition(position);
    root.SetRotation(rotation);
    EndBuild();
    return root;
}

Entity& Engine::Instantiate(const Template& templ, Vec3 position, Entity* parent) {
    return Instantiate(templ, position, templ.StoredRotation(), parent);
}

// --- finding --------------------------------------------------------------------------------

Entity* Engine::FindWithTag(std::string_view tag) const {
    // An entity waiting for removal is still found; one already taken out is screened by dead_, as
    // removal leaves its active flag as it was.
    for (const auto& scene : scenes_.OpenScenes())
        for (const auto& e : scene->Entities())
            if (!e->dead_ && e->ActiveInHierarchy() && e->CompareTag(tag)) return e.get();
    return nullptr;
}

std::vector<Entity*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Entity*> found;
    for (const auto& scene : scenes_.OpenScenes())
        for (const auto& e : scene->Entities())
            if (!e->dead_ && e->ActiveInHierarchy() && e->CompareTag(tag)) found.push_back(e.get());
    return found;
}

// --- removal --------------------------------------------------------------------------------

void Engine::QueueRemoval(Entity& entity, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // Not marked as removing_, so an immediate removal can still overtake it. The due time is
        // game time: a delay of 2.5 asked at 10 falls due at 12.5, and a timeScale of 0 holds it
        // back.
        delayedRemovals_.push_back({entity.Life(), &entity, clock_.gameTime + delaySeconds});
        return;
    }
    if (entity.removing_) return;
    entity.removing_ = true;
    removals_.emplace_back(entity.Life(), &entity);
}

void Engine::QueueComponentRemoval(Component& component) {
    componentRemovals_.emplace_back(component.Life(), &component);
}

void Engine::ApplyRemovals() {
    constexpr double kSlack = 1e-6;
    for (auto it = delayedRemovals_.begin(); it != delayedRemovals_.end();) {
        if (it->life.expired()) {
            it = delayedRemovals_.erase(it);
        } else if (clock_.gameTime + kSlack >= it->dueAt) {
            // With zero delay this adds to removals_, leaving the list being walked untouched.
            QueueRemoval(*it->entity, 0.0f);
            it = delayedRemovals_.erase(it);
        } else {
            ++it;
        }
    }
    // A hook run during removal may ask for more removals: take them in the same frame.
    while (!removals_.empty() || !componentRemovals_.empty()) {
        auto components = std::move(componentRemovals_);
        componentRemovals_.clear();
        for (auto& [life, removed] : components) {
            // A plain pointer: clang 14 cannot capture a structured binding in the lambdas below.
            Component* c = removed;
            if (life.expired() || c->removed_) continue;
            if (c->notifiedLive_) {
                // Cleared first, so that SetEnabled(false) inside OnDisable does not call the hook
                // again.
                c->notifiedLive_ = false;
                CallGuarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // Comes after OnDisable, in which the component may still count as live and start a
            // routine.
            routines_.StopAll(*c);
            c->removed_ = true;
            if (c->created_) CallGuarded(*c, "OnRemove", [c] { c->OnRemove(); });
            sweepNeeded_ = true;
        }
        auto entities = std::move(removals_);
        removals_.clear();
        for (auto& [life, e] : entities)
            if (!life.expired() && !e->dead_) RemoveNow(*e);
    }
    SweepComponentLists();
}

void Engine::RemoveNow(Entity& root) { RemoveNow(std::vector<Entity*>{&root}); }

// Every component below the roots hears OnDisable before any hears OnRemove.
void Engine::RemoveNow(const std::vector<Entity*>& roots) {
    std::vector<Entity*> doomed;
    for (Entity* root : roots) {
        auto subtree = Subtree(*root);
        doomed.insert(doomed.end(), subtree.begin(), subtree.end());
    }
    for (Entity* e : doomed) {
        // The whole set is marked before any hook runs, so tag searches made by the hooks skip it
        // and immediate removal requests for it are ignored.
        e->removing_ = true;
        e->dead_ = true;
    }
    for (Entity* e : doomed)
        for (auto& c : e->components_)
            if (c->notifiedLive_) {
                c->notifiedLive_ = false;
                CallGuarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
    for (Entity* e : doomed)
        for (auto& c : e->components_) {
            routines_.StopAll(*c);
            if (c->removed_) continue;
            c->removed_ = true;
            if (c->created_) CallGuarded(*c, "OnRemove", [&] { c->OnRemove(); });
        }
    // Only the roots are unlinked; below them the subtree keeps its links. Moved() marks the
    // placement stale, as it no longer builds on the parent.
    for (Entity* root : roots) {
        if (Entity* parent = root->parent_) std::erase(parent->children_, root);
        root->parent_ = nullptr;
        root->Moved();
    }
    sweepNeeded_ = true;
}

void Engine::CloseScene(Scene& scene) {
    // Passing the roots together extends the OnDisable-before-OnRemove order across the scene.
    RemoveNow(scene.RootEntities());
    SweepComponentLists();
}

void Engine::SweepComponentLists() {
    if (!sweepNeeded_) return;
    sweepNeeded_ = false;
    for (const auto& scene : scenes_.OpenScenes()) scene->SweepRemoved();
}

}  // namespace engine
