#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace game {

class DogBoyScript;

/// Bo's reach: an enemy that runs into it is knocked down through the ground and out of play,
/// with Bo's kill sound; an enemy's trigger that touches it is switched off without a sound.
class EnemyDetectDogBoy : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EnemyDetectDogBoy";
    /// Straight down, hard enough to pull the enemy off its feet.
    static constexpr engine::Vec2 kKnockDown{0.0f, -30.0f};

    DogBoyScript* Companion() const { return _dogBoyScript.Get(); }

    void OnCreate() override;
    void OnSolidBegin(const engine::SolidContact& contact) override;
    void OnTriggerBegin(const engine::TriggerContact& contact) override;

private:
    engine::Ref<DogBoyScript> _dogBoyScript;
};

}  // namespace game
