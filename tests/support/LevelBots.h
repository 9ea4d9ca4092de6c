#pragma once

// Players for the water level that hold and release the primary button the way a finger
// would, deciding each frame from what they see: the swimmer, the pickups ahead, the creatures
// and the walls.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "swimmer/PlayerScript.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/Shark_Script.h"

namespace testing_support {

/// Turns a wish to hold the button into mouse events, one press or release per change.
class ButtonBot : public engine::InputSource {
public:
    explicit ButtonBot(engine::Engine& engine) : engine_(engine) {}

    std::vector<engine::InputEvent> Poll(std::uint64_t) override {
        const bool hold = !lettingGo_ && WantsToHold();
        if (hold == holding_) return {};
        holding_ = hold;
        engine::InputEvent event;
        event.type = hold ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseUp;
        event.position = {360.0f, 600.0f};
        if (hold) ++presses_;
        return {event};
    }

    /// How many times the button went down.
    int Presses() const { return presses_; }
    /// From the next frame on the button stays up.
    void LetGo() { lettingGo_ = true; }

protected:
    /// Whether the button should be down this frame.
    virtual bool WantsToHold() = 0;

    engine::Engine& GetEngine() const { return engine_; }
    /// The swimmer's entity (the one with the PlayerScript), or null once it is gone.
    engine::Entity* Swimmer() const {
        for (engine::Entity* e : engine_.FindAllWithTag("Player"))
            if (e->GetComponent<game::PlayerScript>()) return e;
        return nullptr;
    }

    /// Every entity tagged `tag` whose first collision shape is still in the world.
    std::vector<engine::Entity*> Live(const char* tag) const {
        std::vector<engine::Entity*> found;
        for (engine::Entity* e : engine_.FindAllWithTag(tag))
            if (const engine::Collider* shape = engine::FirstCollider(*e); shape && shape->IsAttached())
                found.push_back(e);
        return found;
    }

    /// Hold when, a short lead time ahead, the swimmer would be above `targetY`.
    bool SteerToward(float targetY) const {
        const engine::Entity* swimmer = Swimmer();
        if (!swimmer) return false;
        const auto* body = swimmer->GetComponent<engine::RigidBody>();
        constexpr float kLead = 0.18f;
        return swimmer->Position().y + body->Velocity().y * kLead > targetY;
    }

private:
    engine::Engine& engine_;
    bool holding_ = false;
    bool lettingGo_ = false;
    int presses_ = 0;
};

/// Plays the level well: each frame it tries a few ways of holding and releasing over the next
/// second, foresees where each takes the swimmer (the swimmer's own forces and damping, the
/// band it is kept in), and picks the one that stays clear of walls and creatures and keeps
/// closest to the trail of pickups ahead, going out of its way for gems.
class PathBot : public ButtonBot {
public:
    using ButtonBot::ButtonBot;

    /// Water that is not the swimmer's band: where a level keeps the swimmer by its own walls
    /// (a pond under land, its surface above), the heights foreseen stay within these.
    void SetWater(float bottom, float top) {
        waterBottom_ = bottom;
        waterTop_ = top;
    }

protected:
    bool WantsToHold() override {
        engine::Entity* swimmer = Swimmer();
        if (!swimmer) return false;
        Look(*swimmer);
        float bestCost = std::numeric_limits<float>::max();
        bool bestHold = false;
        for (int switchAt = 0; switchAt <= kSteps; switchAt += 5)
            for (bool holdFirst : {true, false}) {
                const float cost = Cost(holdFirst, switchAt);
                if (cost < bestCost) bestCost = cost, bestHold = switchAt == 0 ? !holdFirst : holdFirst;
            }
        return bestHold;
    }

private:
    static constexpr int kSteps = 50;  // physics steps foreseen: one second
    static constexpr float kStep = 0.02f;
    static constexpr float kSwimmerRadius = 0.42f;
    static constexpr float kCreatureMargin = 0.35f;

    struct Creature {
        engine::Vec2 at;
        engine::Vec2 velocity;
        engine::Vec2 halfAxis;  // from the centre to one end of the body's spine
        float radius;
    };
    struct Pickup {
        engine::Vec2 at;
        bool gem;
    };

    // What the bot knows this frame.
    void Look(engine::Entity& swimmer) {
        const auto& script = *swimmer.GetComponent<game::PlayerScript>();
        const auto& body = *swimmer.GetComponent<engine::RigidBody>();
        forceUp_ = script.ForceUp;
        forceDown_ = script.ForceDown;
        damping_ = body.LinearDamping;
        mass_ = body.Mass();
        at_ = {swimmer.Position().x, swimmer.Position().y};
        velocity_ = body.Velocity();
        pickups_.clear();
        for (const char* tag : {"Gem", "Trinket"})
            for (const engine::Entity* e : Live(tag)) {
                const engine::Vec2 p(e->Position().x, e->Position().y);
                if (p.x > at_.x - 0.5f && p.x < at_.x + 9.0f) pickups_.push_back({p, tag[0] == 'G'});
            }
        creatures_.clear();
        for (const engine::Entity* hitbox : Live("Enemy")) {
            // A sea creature's hitbox is a child of the creature; an enemy of the land (a carnie
            // that has run or fallen into the water) has no parent and does not swim at the swimmer.
            if (!hitbox->Parent()) continue;
            const engine::Vec3 p = hitbox->Position();
            if (p.x < at_.x - 4.0f || p.x > at_.x + 14.0f) continue;
            creatures_.push_back(Describe(*hitbox));
        }
    }

    // A creature as a thick line along its body, moving as its script moves it: a barracuda
    // always, a shark once it charges.
    static Creature Describe(const engine::Entity& hitbox) {
        constexpr float kHalfLength = 1.3f;
        constexpr float kHalfThickness = 0.3f;
        const engine::Entity& root = *hitbox.Parent();
        float speed = 0.0f;
        if (const auto* b = root.GetComponent<game::Barracuda_Script>()) speed = b->MovementSpeed;
        if (const auto* s = root.GetComponent<game::Shark_Script>(); s && s->IsCharging()) speed = s->MovementSpeed;
        const engine::Vec3 forward = root.Forward();
        const engine::Vec3 along = hitbox.Right();
        const engine::Vec2 spine(along.x, along.y);
        const float spineLength = glm::length(spine);
        return {{hitbox.Position().x, hitbox.Position().y},
                speed * engine::Vec2(forward.x, forward.y),
                spineLength > 1e-4f ? kHalfLength / spineLength * spine : engine::Vec2(kHalfLength, 0.0f),
                kHalfThickness};
    }

    // The cost of holding (or releasing) for `switchAt` steps and doing the other after.
    float Cost(bool holdFirst, int switchAt) const {
        engine::Vec2 p = at_;
        float vy = velocity_.y;
        float cost = 0.0f;
        std::vector<bool> taken(pickups_.size(), false);
        for (int step = 1; step <= kSteps; ++step) {
            const bool hold = (step <= switchAt) == holdFirst;
            vy += kStep * (hold ? -forceDown_ : forceUp_) / mass_;
            vy /= 1.0f + kStep * damping_;
            p.y = std::clamp(p.y + kStep * vy, waterBottom_, waterTop_);
            p.x += kStep * velocity_.x;
            const float t = kStep * static_cast<float>(step);
            const float weight = 1.0f - 0.6f * t;  // what is near counts more: it is surer
            if (!IsClearOfWalls(p)) cost += 400.0f * weight;
            cost += 300.0f * weight * CreatureDanger(p, t);
            for (std::size_t i = 0; i < pickups_.size(); ++i)
                if (!taken[i] && glm::length(pickups_[i].at - p) < (pickups_[i].gem ? 0.85f : 0.7f)) {
                    taken[i] = true;
                    cost -= pickups_[i].gem ? 60.0f : 6.0f;
                }
            if (step % 5 == 0) cost += 0.4f * std::fabs(p.y - TrailHeight(p.x));
        }
        return cost;
    }

    // The height of the trail of pickups at `x`: between the neighbours around it, level
    // beyond the last one; with no pickups in sight the middle of the water.
    float TrailHeight(float x) const {
        const Pickup* before = nullptr;
        const Pickup* after = nullptr;
        for (const Pickup& pickup : pickups_) {
            if (pickup.at.x <= x && (!before || pickup.at.x > before->at.x)) before = &pickup;
            if (pickup.at.x > x && (!after || pickup.at.x < after->at.x)) after = &pickup;
        }
        if (before && after) {
            const float t = (x - before->at.x) / std::max(after->at.x - before->at.x, 1e-3f);
            return before->at.y + t * (after->at.y - before->at.y);
        }
        if (after) return after->at.y;
        if (before) return before->at.y;
        return 0.5f * (waterBottom_ + waterTop_);
    }

    // 0 when clear, up to 1 when the swimmer would touch a creature at `p`, `t` seconds ahead.
    float CreatureDanger(engine::Vec2 p, float t) const {
        float danger = 0.0f;
        for (const Creature& c : creatures_) {
            const engine::Vec2 centre = c.at + t * c.velocity;
            const engine::Vec2 a = centre - c.halfAxis;
            const engine::Vec2 ab = 2.0f * c.halfAxis;
            const float along = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            const float gap = glm::length(p - (a + along * ab)) - c.radius - kSwimmerRadius;
            if (gap < kCreatureMargin) danger = std::max(danger, 1.0f - std::max(gap, 0.0f) / kCreatureMargin);
        }
        return danger;
    }

    // Whether the swimmer's circle at `p`, a little enlarged, touches no cave shape.
    bool IsClearOfWalls(engine::Vec2 p) const {
        auto* world = GetEngine().Find<engine::PhysicsWorld>();
        if (!world) return true;
        b2CircleShape probe;
        probe.m_radius = kSwimmerRadius + 0.08f;
        const b2Transform where(b2Vec2(p.x, p.y), b2Rot(0.0f));
        struct Query : b2QueryCallback {
            const b2CircleShape* probe;
            const b2Transform* where;
            bool hit = false;
            bool ReportFixture(b2Fixture* fixture) override {
                const auto* collider = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
                if (!collider || !collider->GetEntity().CompareTag("Cave")) return true;
                const b2Shape* shape = fixture->GetShape();
                for (int child = 0; child < shape->GetChildCount(); ++child)
                    if (b2TestOverlap(probe, 0, shape, child, *where, fixture->GetBody()->GetTransform())) {
                        hit = true;
                        return false;
                    }
                return true;
            }
        } query;
        query.probe = &probe;
        query.where = &where;
        b2AABB box;
        box.lowerBound = b2Vec2(p.x - probe.m_radius, p.y - probe.m_radius);
        box.upperBound = b2Vec2(p.x + probe.m_radius, p.y + probe.m_radius);
        world->Box2D().QueryAABB(&query, box);
        return !query.hit;
    }

    float waterBottom_ = game::PlayerScript::kBandLower;
    float waterTop_ = game::PlayerScript::kBandUpper;
    engine::Vec2 at_{0.0f};
    engine::Vec2 velocity_{0.0f};
    float forceUp_ = 0.0f;
    float forceDown_ = 0.0f;
    float damping_ = 0.0f;
    float mass_ = 1.0f;
    std::vector<Pickup> pickups_;
    std::vector<Creature> creatures_;
};

/// Goes looking for trouble: swims at the nearest creature ahead, and dives while none is.
class RecklessBot : public ButtonBot {
public:
    using ButtonBot::ButtonBot;

protected:
    bool WantsToHold() override {
        const engine::Entity* swimmer = Swimmer();
        if (!swimmer) return false;
        const engine::Vec3 at = swimmer->Position();
        const engine::Entity* nearest = nullptr;
        for (const engine::Entity* e : Live("Enemy")) {
            const float dx = e->Position().x - at.x;
            if (dx > -0.5f && (!nearest || dx < nearest->Position().x - at.x)) nearest = e;
        }
        return SteerToward(nearest ? nearest->Position().y : game::PlayerScript::kBandLower);
    }
};

}  // namespace testing_support
