#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationController.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"

namespace game {

class PlayerRunningScript;

/// The runner's pose: tells its pose controller (bool "air") whether the runner is off the
/// ground, so that it takes a jump pose in the air and squashes as it lands. Only the looks.
class RunnerLook : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RunnerLook";
    /// Falling faster than this counts as being in the air, jump or not (off an edge).
    static constexpr float kFallingSpeed = 1.5f;

    engine::Ref<engine::AnimationController> Pose;

    static constexpr auto Settings() { return engine::Fields(engine::Field("Pose", &RunnerLook::Pose)); }

    void OnStart() override;
    void OnFrame() override;

private:
    PlayerRunningScript* runner_ = nullptr;
    engine::RigidBody* body_ = nullptr;
};

}  // namespace game
