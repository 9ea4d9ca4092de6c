#pragma once

#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"

namespace game {

class NotAboveBoxCheck;
class PlayerRunningScript;

/// The two power-ups of a land level, each started by its own button. The magnet pulls every
/// gem and coin inside this entity's trigger (its reach) towards it for 10 seconds; the
/// destroyer brings Bo out for 10 seconds and keeps enemies and boxes from hurting the player.
/// Either button then rests for 20 seconds more. While one is on, its portrait shows and the
/// buttons are hidden. The runner switches the buttons off while the character swims.
class PowerUpScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PowerUpScript";
    static constexpr float kActiveSeconds = 10.0f;
    static constexpr float kRechargeSeconds = 20.0f;

    engine::Ref<engine::Button> MagnetPowerButton;
    engine::Ref<engine::Button> DestroyPowerButton;
    /// Plays while the magnet is on; its entity carries the electric sound.
    engine::Ref<engine::ParticleEffect> _magnetParticle;
    /// Bo, placed at DogBoySpawnLocation as its child.
    std::shared_ptr<const engine::Template> DogBoy;
    engine::Ref<engine::Entity> DogBoyPortrait;
    engine::Ref<engine::Entity> PhychicPortrait;
    engine::Ref<engine::Entity> DogBoySpawnLocation;
    engine::Ref<engine::Entity> Buttons;
    engine::Ref<PlayerRunningScript> _playerDry;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("MagnetPowerButton", &PowerUpScript::MagnetPowerButton),
            Field("DestroyPowerButton", &PowerUpScript::DestroyPowerButton),
            Field("_magnetParticle", &PowerUpScript::_magnetParticle), Field("DogBoy", &PowerUpScript::DogBoy),
            Field("DogBoyPortrait", &PowerUpScript::DogBoyPortrait),
            Field("PhychicPortrait", &PowerUpScript::PhychicPortrait),
            Field("DogBoySpawnLocation", &PowerUpScript::DogBoySpawnLocation),
            Field("Buttons", &PowerUpScript::Buttons), Field("_playerDry", &PowerUpScript::_playerDry));
    }

    /// Starts a magnet routine (the magnet button's click).
    void ActivateMagnet();
    /// Starts a destroyer routine (the destroyer button's click).
    void ActivateDestroyer();
    /// The runner is back on land: both buttons can be pressed, whatever they were doing.
    void enablePowerUps();
    /// The runner went into the water: neither button can be pressed.
    void disablePowerUps();

    bool IsMagnetOn() const { return _magnetPowerActive; }
    bool IsDestroyerOn() const { return _destroyPowerActive; }

    void OnCreate() override;
    void OnTriggerStay(const engine::TriggerContact& contact) override;

private:
    engine::Routine CoolDownMagnet();
    engine::Routine CoolDownDestroyer();
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool on);
    static void Show(const engine::Ref<engine::Entity>& entity, bool shown);

    float Speed = 35.0f;
    bool _magnetPowerActive = false;
    bool _destroyPowerActive = false;
    engine::SoundPlayer* _electricSound = nullptr;
    engine::Ref<NotAboveBoxCheck> _notAbove;
};

}  // namespace game
