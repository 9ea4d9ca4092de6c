#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationController.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class GameManager;

/// A gem or trinket: plays its disappearing animation and its sparkle the first time the
/// character touches it. The counting is the character's job.
class GemScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GemScript";

    void GemTaken();
    bool IsTaken() const { return _taken; }

    void OnStart() override;
    void OnTriggerBegin(const engine::TriggerContact& contact) override;

private:
    GameManager* _GM = nullptr;
    engine::ParticleEffect* _particleSystem = nullptr;
    engine::AnimationController* _anim = nullptr;
    bool _taken = false;
};

}  // namespace game
