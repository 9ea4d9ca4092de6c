#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/Shark_Script.h"

namespace testing_support {

/// Follows the sea creatures frame by frame against the view's left edge: where each barracuda
/// was when it was removed, how far behind the view any barracuda got, and how many creatures
/// were alive at once. Distances are of a barracuda's centre from the left edge, negative
/// behind it. A creature that hurt the character has its shape switched off and is counted
/// apart: nothing behind the view can see it any more.
class CreatureWatch {
public:
    CreatureWatch(engine::Engine& engine, const engine::Camera& camera) : engine_(engine), camera_(camera) {}

    /// Looks at the creatures as the last frame left them; call once after every frame.
    void Look() {
        const float viewLeft = camera_.ReferenceToWorld({0.0f, 0.0f}).x;
        std::set<engine::Entity*> alive;
        std::map<engine::Entity*, float> seen;
        int hurting = 0;
        for (engine::Entity* root : engine_.Scenes().ActiveScene()->RootEntities()) {
            if (root->IsBeingRemoved()) continue;
            const bool barracuda = root->GetComponent<game::Barracuda_Script>() != nullptr;
            if (!barracuda && !root->GetComponent<game::Shark_Script>()) continue;
            alive.insert(root);
            if (HurtTheCharacter(*root)) {
                ++hurting;
            } else if (barracuda) {  // a shark ends by itself, wherever its charge took it
                const float behind = root->Position().x - viewLeft;
                seen[root] = behind;
                farthestBehind_ = std::min(farthestBehind_, behind);
            }
        }
        for (const auto& [fish, behind] : lastSeen_)
            if (!alive.count(fish)) removedAt_.push_back(behind);
        lastSeen_ = std::move(seen);
        mostAlive_ = std::max(mostAlive_, static_cast<int>(alive.size()));
        mostHurting_ = std::max(mostHurting_, hurting);
    }

    /// For each barracuda removed, its centre's distance from the view's left edge in the last
    /// frame it was seen.
    const std::vector<float>& RemovedAt() const { return removedAt_; }
    /// The farthest behind the view's left edge a barracuda with its shape on was seen (0 or less).
    float FarthestBehind() const { return farthestBehind_; }
    int MostAlive() const { return mostAlive_; }
    int MostHurting() const { return mostHurting_; }

    /// A barracuda is 3.2 long: out of view once its centre is 1.6 past the view's left edge.
    static constexpr float kOutOfView = -1.6f;
    /// The zone that trails the camera has its right face 5 past the left edge, and a barracuda's
    /// hitbox reaches 1.5 ahead of its centre: no barracuda the zone can see gets further behind.
    static constexpr float kZoneReach = -3.5f;
    /// Each barracuda removed was out of view by then and none got past the zone, with a step's
    /// swim of slack.
    void ExpectRemovedOnceOutOfView() const {
        for (float x : removedAt_) {
            EXPECT_LT(x, kOutOfView) << "removed while still in view";
            EXPECT_GT(x, kZoneReach - 1.0f) << "got past the zone";
        }
        EXPECT_GT(farthestBehind_, kZoneReach - 1.0f) << "a barracuda swam on out of view";
    }

private:
    static bool HurtTheCharacter(const engine::Entity& creature) {
        for (const engine::Entity* part : creature.Children())
            if (const auto* shape = part->GetComponent<engine::Collider>()) return !shape->Enabled();
        return false;
    }

    engine::Engine& engine_;
    const engine::Camera& camera_;
    std::map<engine::Entity*, float> lastSeen_;
    std::vector<float> removedAt_;
    float farthestBehind_ = 0.0f;
    int mostAlive_ = 0;
    int mostHurting_ = 0;
};

}  // namespace testing_support
