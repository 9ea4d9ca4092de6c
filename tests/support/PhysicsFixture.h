/*
 * Gives tests a scene with physics, short calls that build bodies and colliders in it, and a text
 * record of the contacts that follow. A test places entities, adds bodies, colliders and
 * listeners, then calls Step; every contact call a ContactJournal gets becomes a line in the
 * fixture's one journal, which Heard filters. Listeners hold that vector by reference, so it must
 * outlive them, and lines of different listeners stand in the order the calls came.
 */
#pragma once

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace testing_support {

/// Writes "<listener>: <kind> <other entity> self <self entity>" for every contact call it
/// hears, keeps solid begins to look at later, and can react to a trigger begin.
class ContactJournal : public engine::Component {
public:
    explicit ContactJournal(std::vector<std::string>& lines) : lines_(lines) {}

    void OnTriggerBegin(const engine::TriggerContact& c) override {
        // Written before the callback runs, so whatever the callback sets off is journaled after
        // this line.
        Note("trigger begin", c.otherEntity, c.self);
        if (onTriggerBegin) onTriggerBegin(c);
    }
    void OnTriggerStay(const engine::TriggerContact& c) override { Note("trigger stay", c.otherEntity, c.self); }
    void OnTriggerEnd(const engine::TriggerContact& c) override { Note("trigger end", c.otherEntity, c.self); }
    void OnSolidBegin(const engine::SolidContact& c) override {
        Note("solid begin", c.otherEntity, c.self);
        // The contact is copied, but its entity and collider are pointers, so look at them only
        // while those still exist.
        solidBegins.push_back(c);
    }
    void OnSolidEnd(const engine::SolidContact& c) override { Note("solid end", c.otherEntity, c.self); }

    std::function<void(const engine::TriggerContact&)> onTriggerBegin;
    std::vector<engine::SolidContact> solidBegins;

private:
    void Note(const char* kind, const engine::Entity* other, const engine::Collider* self) {
        // Listener "A" touched by "B" gives "A: trigger begin B self A". The last name comes from
        // the collider's entity, not the listener's. Neither pointer may be null.
        lines_.push_back(GetEntity().Name() + ": " + kind + " " + other->Name() + " self " + self->GetEntity().Name());
    }
    std::vector<std::string>& lines_;
};

/// A headless scene with a physics world; each frame of Step is exactly one physics step.
struct PhysicsFixture : ::testing::Test {
    static constexpr float kStep = 0.02f;

    std::vector<std::string> journal;  // outlives the engine, whose shutdown still calls components
    // Declared before the engine, so it is destroyed after it: the engine holds a pointer to the
    // world from the constructor on.
    engine::PhysicsWorld world;
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Physics");

    PhysicsFixture() {
        engine.AddSubsystem(world);
        engine.Provide<engine::PhysicsWorld>(&world);
    }

    void Step(int steps = 1) {
        // Step(50) runs 50 frames of 0.02 s, one second of game time.
        for (int i = 0; i < steps; ++i) engine.RunFrame(kStep);
    }

    engine::Entity& Place(std::string name, engine::Vec2 at, engine::Entity* parent = nullptr) {
        engine::Entity& entity = scene.CreateEntity(std::move(name), parent);
        entity.SetPosition({at.x, at.y, 0.0f});
        return entity;
    }

    engine::RigidBody& AddBody(engine::Entity& entity, engine::BodyType type = engine::BodyType::Dynamic,
                               float mass = 1.0f) {
        engine.BeginBuild();  // settings are in place before the body is made
        auto& body = entity.AddComponent<engine::RigidBody>();
        body.Type = type;
        body.BodyMass = mass;
        engine.EndBuild();
        return body;
    }

    engine::CircleCollider& AddCircle(engine::Entity& entity, float radius, bool trigger = false) {
        // As in AddBody, radius and trigger flag are set before EndBuild, not changed on a
        // finished collider.
        engine.BeginBuild();
        auto& circle = entity.AddComponent<engine::CircleCollider>();
        circle.Radius = radius;
        circle.IsTrigger = trigger;
        engine.EndBuild();
        return circle;
    }

    engine::BoxCollider& AddBox(engine::Entity& entity, engine::Vec2 size, bool trigger = false) {
        engine.BeginBuild();
        auto& box = entity.AddComponent<engine::BoxCollider>();
        box.Size = size;
        box.IsTrigger = trigger;
        engine.EndBuild();
        return box;
    }

    ContactJournal& Listen(engine::Entity& entity) { return entity.AddComponent<ContactJournal>(journal); }

    /// Journal lines that contain `fragment`.
    std::vector<std::string> Heard(const std::string& fragment) const {
        std::vector<std::string> kept;
        // A plain substring match, so entity names count too and an empty fragment keeps every
        // line. Order and repeats are kept.
        for (const auto& line : journal)
            if (line.find(fragment) != std::string::npos) kept.push_back(line);
        return kept;
    }
};

}  // namespace testing_support
