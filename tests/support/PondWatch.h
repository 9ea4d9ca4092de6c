#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/Shark_Script.h"

namespace testing_support {

/// Watches the sea creatures of a pond in view, frame by frame: whether a creature's body reaches
/// above the water's surface or into the solid ground of the banks and the bed. A body is taken as
/// its middle line from head to tail, `kReach` either side of its middle along its heading, and
/// `kThickness` above that line for the surface.
class PondWatch {
public:
    static constexpr float kReach = 1.2f;
    static constexpr float kThickness = 0.35f;

    PondWatch(engine::Engine& engine, float surface) : engine_(engine), surface_(surface) {}

    /// Looks at every creature whose middle lies within `halfWidth` of `viewX`.
    void Look(float viewX, float halfWidth) {
        for (engine::Entity* hitbox : engine_.FindAllWithTag("Enemy")) {
            engine::Entity* creature = hitbox->Parent();
            if (!creature || !creature->ActiveInHierarchy()) continue;
            if (!creature->GetComponent<game::Shark_Script>() && !creature->GetComponent<game::Barracuda_Script>())
                continue;
            const engine::Vec3 at = creature->Position();
            if (std::fabs(at.x - viewX) > halfWidth) continue;
            ++looks_;
            engine::Vec3 heading = creature->Forward();
            const float length = std::hypot(heading.x, heading.y);
            const b2Vec2 along = length > 1e-4f ? b2Vec2(heading.x / length, heading.y / length) : b2Vec2(1, 0);
            for (float s : {-kReach, 0.0f, kReach}) {
                const b2Vec2 p(at.x + s * along.x, at.y + s * along.y);
                highest_ = std::max(highest_, p.y + kThickness);
                if (p.y + kThickness > surface_) Note(aboveSurface_, *creature, p, "above the surface");
                if (InGround(p)) Note(inGround_, *creature, p, "in the ground");
            }
        }
    }

    int Looks() const { return looks_; }
    int AboveSurface() const { return aboveSurface_; }
    int InGround() const { return inGround_; }
    /// The highest any body's top reached.
    float Highest() const { return highest_; }
    /// The first few sightings, for a failure message.
    std::string Report() const { return report_.str(); }

private:
    bool InGround(const b2Vec2& p) const {
        struct Query : b2QueryCallback {
            b2Vec2 point;
            bool hit = false;
            bool ReportFixture(b2Fixture* fixture) override {
                const auto* collider = reinterpret_cast<const engine::Collider*>(fixture->GetUserData().pointer);
                if (!collider || collider->IsTrigger || fixture->GetBody()->GetType() != b2_staticBody) return true;
                if (collider->OneWay != engine::Vec2(0.0f)) return true;  // the lid under the surface
                if (!fixture->TestPoint(point)) return true;
                hit = true;
                return false;
            }
        } query;
        query.point = p;
        b2AABB box;
        box.lowerBound = p - b2Vec2(0.01f, 0.01f);
        box.upperBound = p + b2Vec2(0.01f, 0.01f);
        engine_.Find<engine::PhysicsWorld>()->Box2D().QueryAABB(&query, box);
        return query.hit;
    }

    void Note(int& count, const engine::Entity& creature, const b2Vec2& p, const char* where) {
        if (++count > 3) return;
        report_ << creature.Name() << " " << where << " at (" << p.x << ", " << p.y << "); ";
    }

    engine::Engine& engine_;
    float surface_;
    int looks_ = 0;
    int aboveSurface_ = 0;
    int inGround_ = 0;
    float highest_ = -1e9f;
    std::ostringstream report_;
};

}  // namespace testing_support
