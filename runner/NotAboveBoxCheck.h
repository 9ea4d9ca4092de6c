#pragma once

#include <string_view>

#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationController.h"
#include "engine/settings/Settings.h"

namespace game {

class GameManager;

/// The runner's catcher: a zone that goes along with the runner and takes a heart when a box
/// ("AboveBox") runs into it, then keeps the boxes out of the way and the runner flashing red
/// for two seconds (with the player's reduced flashes on, the controllers' bool "soft" is set
/// too and the red lasts one blink, kReducedFlashSeconds, while the cooldown still runs its two
/// seconds). It owns the flag that says whether the player can be hurt at all, which
/// the runner copies every frame step.
class NotAboveBoxCheck : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "NotAboveBoxCheck";
    static constexpr float kDamageCooldown = 2.0f;
    static constexpr float kReducedFlashSeconds = 0.24f;

    engine::Ref<GameManager> _gameManager;
    /// Hidden while a box hit's cooldown runs, so the runner is not held up behind the box.
    engine::Ref<engine::Entity> Boxes;
    /// The controllers whose bool "red" is on during a cooldown.
    std::vector<engine::Ref<engine::AnimationController>> anim;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("_gameManager", &NotAboveBoxCheck::_gameManager),
                              Field("Boxes", &NotAboveBoxCheck::Boxes), Field("anim", &NotAboveBoxCheck::anim));
    }

    /// The runner was hurt: the red flash and a cooldown, as for a box, without hiding `Boxes`.
    void DamageCooldownOut();
    void setFalse() { canDmg = false; }
    void setTrue() { canDmg = true; }
    bool getDmg() const { return canDmg; }

    /// Whether a box hit would count now (no cooldown running).
    bool AcceptsBoxHit() const { return _getDamage; }

    void OnTriggerBegin(const engine::TriggerContact& contact) override;

private:
    engine::Routine DamageCoolDown();
    engine::Routine EndReducedFlash();
    void StartRed();
    void SetRed(bool red);

    bool _getDamage = true;
    bool canDmg = true;
    bool softSet_ = false;  // "soft" was set on the controllers once
};

}  // namespace game
