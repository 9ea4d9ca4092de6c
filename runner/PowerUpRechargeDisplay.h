#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// What a power-up button tells the player while it cannot be pressed: the seconds its recharge
/// still lasts with a bar that fills up, or, with no recharge running (the character swims), a
/// lock. It also drains a bar over the power-up's active time, for its portrait. It only reads
/// the button (whether it can be pressed, and the game time of its last click); PowerUpScript
/// alone decides when the button works.
///
/// It must sit outside the group of buttons that the power-ups hide, so that it keeps counting.
class PowerUpRechargeDisplay : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PowerUpRechargeDisplay";

    /// The button watched.
    engine::Ref<engine::Button> PowerButton;
    /// How long a power-up is on after its click, then how long its button rests.
    float ActiveSeconds = 10.0f;
    float RechargeSeconds = 20.0f;
    /// Shown while the button recharges.
    engine::Ref<engine::Entity> Recharge;
    /// Fills from the left as the recharge goes on.
    engine::Ref<engine::Image> Progress;
    /// Whole seconds of recharge left.
    engine::Ref<engine::TextLabel> Countdown;
    /// Shown while the button cannot be pressed and no recharge runs.
    engine::Ref<engine::Entity> Blocked;
    /// Drains from full to empty over the active time (may be unset).
    engine::Ref<engine::Image> ActiveBar;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("PowerButton", &PowerUpRechargeDisplay::PowerButton),
            Field("ActiveSeconds", &PowerUpRechargeDisplay::ActiveSeconds),
            Field("RechargeSeconds", &PowerUpRechargeDisplay::RechargeSeconds),
            Field("Recharge", &PowerUpRechargeDisplay::Recharge), Field("Progress", &PowerUpRechargeDisplay::Progress),
            Field("Countdown", &PowerUpRechargeDisplay::Countdown), Field("Blocked", &PowerUpRechargeDisplay::Blocked),
            Field("ActiveBar", &PowerUpRechargeDisplay::ActiveBar));
    }

    /// Seconds of game time until the last click's recharge is over; 0 before any click.
    double RechargeLeft() const;
    /// The button cannot be pressed and a recharge runs: the countdown shows.
    bool ShowsRecharge() const { return showsRecharge_; }

    /// Listens for the button's clicks.
    void OnCreate() override;
    /// Brings the look up to date, every frame, the frozen ones too.
    void OnLateFrame() override;

private:
    void ShowCountdown(double secondsLeft);

    bool clicked_ = false;
    double clickedAt_ = 0.0;
    int shownSeconds_ = -1;
    bool showsRecharge_ = false;
    bool showsBlocked_ = false;
};

}  // namespace game
