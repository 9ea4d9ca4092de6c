#pragma once

// A player for levels that mix land and water: on land it taps to jump, deciding each frame from
// what lies ahead; in water it hands over to the swimmer's PathBot.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "runner/EnemyScriptCarnie.h"
#include "runner/PlayerRunningScript.h"
#include "tests/support/LevelBots.h"

namespace testing_support {

/// What every land player shares: it taps to jump when WantsToJump says so, and while the
/// character swims it hands over to the swimmer's PathBot.
class LandBot : public engine::InputSource {
public:
    LandBot(engine::Engine& engine, float waterBottom, float waterTop) : engine_(engine), swimmer_(engine) {
        swimmer_.SetWater(waterBottom, waterTop);
    }

    std::vector<engine::InputEvent> Poll(std::uint64_t frame) override {
        engine::Entity* runner = Runner();
        if (!runner) {
            swimming_ = true;
            return swimmer_.Poll(frame);
        }
        std::vector<engine::InputEvent> events;
        if (swimming_) {  // out of the water: let go of what the swimmer held
            swimming_ = false;
            engine::InputEvent up;
            up.type = engine::InputEvent::Type::MouseUp;
            events.push_back(up);
        }
        if (frame < nextTapFrame_ || !WantsToJump(*runner)) return events;
        // A tap: down and up in one frame, seen as a touch that begins now and ends next frame.
        for (auto type : {engine::InputEvent::Type::FingerDown, engine::InputEvent::Type::FingerUp}) {
            engine::InputEvent tap;
            tap.type = type;
            tap.fingerId = nextFinger_;
            tap.position = {360.0f, 800.0f};
            events.push_back(tap);
        }
        ++nextFinger_;
        ++taps_;
        nextTapFrame_ = frame + 2;  // the ended touch stays first in the list for a frame
        return events;
    }

    int Taps() const { return taps_; }

protected:
    /// Whether to tap this frame; asked only while the runner runs and no tap is on its way.
    virtual bool WantsToJump(engine::Entity& runner) = 0;

    engine::Engine& GetEngine() const { return engine_; }

private:
    engine::Entity* Runner() const {
        for (engine::Entity* e : engine_.FindAllWithTag("Player"))
            if (e->GetComponent<game::PlayerRunningScript>()) return e;
        return nullptr;
    }

    engine::Engine& engine_;
    PathBot swimmer_;
    bool swimming_ = false;
    std::uint64_t nextTapFrame_ = 0;
    std::int64_t nextFinger_ = 1;
    int taps_ = 0;
};

/// Runs a land level well: each frame it foresees where a handful of ways of jumping over the
/// next second and a half take the runner (its run, its jumps, gravity, what it lands on), and
/// taps when the best of them jumps now. The best stays clear of cave walls, thorns, carnies and
/// crates, and goes out of its way for gems and coins. While the character swims, PathBot plays.
class RunnerBot : public LandBot {
public:
    using LandBot::LandBot;

private:
    enum class Kind { Deadly, Hurts, Carnie, Crate, Ledge, Solid, Gem, Coin };
    struct Feature {
        Kind kind;
        b2AABB box;
        float speed = 0.0f;  // along x, for carnies
        const engine::Entity* entity = nullptr;
    };
    struct Sighting {
        float x;
        double when;
    };
    struct Motion {
        float x, y, vy;
        bool inAir, airJump;
    };

    static constexpr float kStep = 0.02f;
    static constexpr int kSteps = 75;
    static constexpr float kHalfWidth = 0.45f;
    static constexpr float kHalfHeight = 0.8f;

    bool WantsToJump(engine::Entity& runner) override {
        const auto& script = *runner.GetComponent<game::PlayerRunningScript>();
        const auto& body = *runner.GetComponent<engine::RigidBody>();
        speed_ = script.IsDriven() ? script.MoveForce : body.Velocity().x;
        jump_ = script.JumpForce;
        gravity_ = -GetEngine().Find<engine::PhysicsWorld>()->Gravity().y * body.GravityScale;
        const Motion now{runner.Position().x, runner.Position().y, body.Velocity().y, script.IsInAir(),
                         script.HasAirJump()};
        Look(now);
        float best = std::numeric_limits<float>::max();
        bool jumpNow = false;
        const auto consider = [&](int first, int second) {
            const float cost = Cost(now, first, second);
            if (cost < best) best = cost, jumpNow = first == 0;
        };
        consider(-1, -1);
        for (int first = 0; first <= 40; first += 2) {
            consider(first, -1);
            for (int gap = 6; gap <= 36; gap += 5) consider(first, first + gap);
        }
        return jumpNow;
    }

    // What there is around the runner this frame.
    void Look(const Motion& now) {
        features_.clear();
        b2AABB area;
        area.lowerBound = b2Vec2(now.x - 2.0f, now.y - 14.0f);
        area.upperBound = b2Vec2(now.x + 16.0f, now.y + 14.0f);
        struct Query : b2QueryCallback {
            std::vector<b2Fixture*> found;
            bool ReportFixture(b2Fixture* fixture) override {
                found.push_back(fixture);
                return true;
            }
        } query;
        GetEngine().Find<engine::PhysicsWorld>()->Box2D().QueryAABB(&query, area);
        for (b2Fixture* fixture : query.found) {
            const auto* collider = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
            if (!collider) continue;
            const engine::Entity& e = collider->GetEntity();
            Feature f{Kind::Solid, fixture->GetAABB(0), 0.0f, &e};
            for (int child = 1; child < fixture->GetShape()->GetChildCount(); ++child)
                f.box.Combine(fixture->GetAABB(child));
            const bool trigger = collider->IsTrigger;
            if (e.CompareTag("Cave")) {
                f.kind = trigger ? Kind::Hurts : Kind::Deadly;
            } else if (e.CompareTag("Enemy")) {
                if (e.GetComponent<game::EnemyScriptCarnie>()) {
                    f.kind = Kind::Carnie;
                    f.speed = SpeedOf(e);
                } else {
                    f.kind = Kind::Hurts;
                }
            } else if (e.CompareTag("AboveBox")) {
                f.kind = Kind::Crate;
            } else if (e.CompareTag("Platform")) {
                if (trigger) continue;
                f.kind = Kind::Ledge;
            } else if (e.CompareTag("Gem") || e.CompareTag("Trinket")) {
                f.kind = e.CompareTag("Gem") ? Kind::Gem : Kind::Coin;
            } else if (trigger || collider->PassThrough || e.CompareTag("Player") || e.CompareTag("Checker") ||
                       collider->OneWay != engine::Vec2(0.0f)) {
                continue;
            }
            features_.push_back(f);
        }
        // A gem high up ahead draws the runner up toward it from afar.
        gemAhead_ = nullptr;
        for (const Feature& f : features_)
            if (f.kind == Kind::Gem && f.box.GetCenter().x > now.x &&
                (!gemAhead_ || f.box.GetCenter().x < gemAhead_->box.GetCenter().x))
                gemAhead_ = &f;
    }

    // How fast a carnie goes, from where it was the frame before: one held up against something
    // runs on the spot.
    float SpeedOf(const engine::Entity& carnie) {
        const float x = carnie.Position().x;
        const double now = engine::Time::Now();
        auto [seen, fresh] = carnies_.try_emplace(&carnie, Sighting{x, now});
        float speed = 0.0f;
        if (!fresh && now > seen->second.when)
            speed = static_cast<float>((x - seen->second.x) / (now - seen->second.when));
        seen->second = {x, now};
        return speed;
    }

    // The cost of jumping at step `first` and again at step `second` (-1: not at all).
    float Cost(Motion r, int first, int second) const {
        float cost = (first >= 0 ? 2.0f : 0.0f) + (second >= 0 ? 2.0f : 0.0f);
        std::vector<bool> met(features_.size(), false);
        for (int step = 0; step < kSteps; ++step) {
            if (step == first || step == second) {
                if (!r.inAir) {
                    r.vy = jump_, r.inAir = true;
                } else if (r.airJump) {
                    r.vy = jump_, r.airJump = false;
                }
            }
            const float t = kStep * static_cast<float>(step + 1);
            const float weight = 1.0f - 0.4f * t;
            r.vy -= gravity_ * kStep;
            float nx = r.x + speed_ * kStep;
            float ny = r.y + r.vy * kStep;
            for (std::size_t i = 0; i < features_.size(); ++i) {
                const Feature& f = features_[i];
                const float shift = f.speed * t;
                if (nx + kHalfWidth < f.box.lowerBound.x + shift || nx - kHalfWidth > f.box.upperBound.x + shift ||
                    ny + kHalfHeight < f.box.lowerBound.y || ny - kHalfHeight > f.box.upperBound.y)
                    continue;
                const float top = f.box.upperBound.y;
                const bool fromAbove = r.vy <= 0.0f && r.y - kHalfHeight >= top - 0.1f;
                switch (f.kind) {
                    case Kind::Deadly:
                        return cost + 10000.0f * weight;
                    case Kind::Hurts:
                    case Kind::Carnie:
                        if (!met[i]) cost += 900.0f * weight;
                        met[i] = true;
                        break;
                    case Kind::Gem:
                    case Kind::Coin:
                        if (!met[i]) cost -= f.kind == Kind::Gem ? 500.0f : 12.0f;
                        met[i] = true;
                        break;
                    case Kind::Crate:
                    case Kind::Ledge:
                    case Kind::Solid:
                        if (fromAbove) {
                            ny = top + kHalfHeight;
                            r.vy = 0.0f;
                            r.inAir = false;
                            r.airJump = true;
                        } else if (f.kind == Kind::Crate) {
                            if (!met[i]) cost += 900.0f * weight;
                            met[i] = true;
                        } else if (f.kind == Kind::Solid) {
                            nx = r.x;  // held up against it
                            cost += 5.0f;
                        }
                        break;
                }
            }
            r.x = nx;
            r.y = ny;
        }
        if (gemAhead_ && gemAhead_->box.GetCenter().x - r.x < 14.0f && gemAhead_->box.GetCenter().x > r.x - 1.0f)
            cost += 20.0f * std::fabs(gemAhead_->box.GetCenter().y - r.y);
        return cost;
    }

    std::vector<Feature> features_;
    std::map<const engine::Entity*, Sighting> carnies_;
    const Feature* gemAhead_ = nullptr;
    float speed_ = 0.0f;
    float jump_ = 0.0f;
    float gravity_ = 0.0f;
};

/// A hasty player: it jumps once, never twice, as soon as something that hurts or stands in the
/// way is just ahead at its feet or the ground ends before it, and never looks up, waits or goes
/// out of its way. A level it can finish asks for nothing of the air jump or of timing.
class RecklessRunnerBot : public LandBot {
public:
    using LandBot::LandBot;

private:
    static constexpr float kLookAhead = 1.8f;

    bool WantsToJump(engine::Entity& runner) override {
        const auto& script = *runner.GetComponent<game::PlayerRunningScript>();
        if (script.IsInAir()) return false;
        const engine::Vec3 at = runner.Position();
        b2AABB ahead;
        ahead.lowerBound = b2Vec2(at.x + 0.5f, at.y - 0.5f);
        ahead.upperBound = b2Vec2(at.x + 0.5f + kLookAhead, at.y + 0.8f);
        struct Query : b2QueryCallback {
            bool blocked = false;
            bool ReportFixture(b2Fixture* fixture) override {
                const auto* collider = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
                if (!collider) return true;
                const engine::Entity& e = collider->GetEntity();
                const bool harmful = e.CompareTag("Cave") || e.CompareTag("Enemy") || e.CompareTag("AboveBox");
                const bool wall = !collider->IsTrigger && !collider->PassThrough && e.CompareTag("Untagged") &&
                                  collider->OneWay == engine::Vec2(0.0f);
                blocked = blocked || harmful || wall;
                return !blocked;
            }
        } query;
        auto& world = GetEngine().Find<engine::PhysicsWorld>()->Box2D();
        world.QueryAABB(&query, ahead);
        return query.blocked || !GroundAhead(world, at);
    }

    // Whether there is something to stand on just ahead, a little below the feet.
    static bool GroundAhead(b2World& world, engine::Vec3 at) {
        struct Ray : b2RayCastCallback {
            bool hit = false;
            float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
                const auto* collider = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
                if (!collider || collider->IsTrigger || collider->PassThrough) return -1.0f;
                hit = true;
                return fraction;
            }
        } ray;
        const float x = at.x + 1.2f;
        world.RayCast(&ray, b2Vec2(x, at.y), b2Vec2(x, at.y - 2.0f));
        return ray.hit;
    }
};

}  // namespace testing_support
