#include "runner/PowerUpScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "level/Tags.h"
#include "runner/DogBoyScript.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PlayerRunningScript.h"

namespace game {

void PowerUpScript::OnCreate() {
    _electricSound = _magnetParticle ? _magnetParticle->GetEntity().GetComponent<engine::SoundPlayer>() : nullptr;
    if (engine::Button* magnet = MagnetPowerButton.Get()) magnet->AddListener([this] { ActivateMagnet(); });
    if (engine::Button* destroyer = DestroyPowerButton.Get()) destroyer->AddListener([this] { ActivateDestroyer(); });
    engine::Entity* checker = GetEngine().FindWithTag(Tags::kChecker);
    _notAbove = checker ? checker->GetComponent<NotAboveBoxCheck>() : nullptr;
    if (!_notAbove) engine::Log("No catcher in this scene.");
    if (PlayerRunningScript* runner = _playerDry.Get()) runner->SetPowerUpReference(this);
}

// A click always starts a routine, even while another of the same kind runs: each runs all its
// own steps (the runner can make a button clickable again in the middle of one).
void PowerUpScript::ActivateMagnet() { StartRoutine(CoolDownMagnet()); }

void PowerUpScript::ActivateDestroyer() { StartRoutine(CoolDownDestroyer()); }

void PowerUpScript::enablePowerUps() {
    SetInteractable(DestroyPowerButton, true);
    SetInteractable(MagnetPowerButton, true);
}

void PowerUpScript::disablePowerUps() {
    SetInteractable(DestroyPowerButton, false);
    SetInteractable(MagnetPowerButton, false);
}

void PowerUpScript::SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->Interactable = on;
}

void PowerUpScript::Show(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (engine::Entity* e = entity.Get()) e->SetActive(shown);
}

engine::Routine PowerUpScript::CoolDownMagnet() {
    _magnetPowerActive = true;
    if (_magnetParticle) _magnetParticle->Play();
    if (_electricSound) _electricSound->Play();
    SetInteractable(MagnetPowerButton, false);
    Show(PhychicPortrait, true);
    Show(Buttons, false);
    co_await engine::WaitSeconds{kActiveSeconds};
    Show(Buttons, true);
    Show(PhychicPortrait, false);
    _magnetPowerActive = false;
    if (_magnetParticle) _magnetParticle->Stop();
    if (_electricSound) _electricSound->Stop();
    co_await engine::WaitSeconds{kRechargeSeconds};
    SetInteractable(MagnetPowerButton, true);
}

engine::Routine PowerUpScript::CoolDownDestroyer() {
    SetInteractable(DestroyPowerButton, false);
    _destroyPowerActive = true;
    // This routine's own Bo: another routine's end must not take him away.
    engine::Ref<engine::Entity> companion;
    if (engine::Entity* spawn = DogBoySpawnLocation.Get(); spawn && DogBoy)
        companion = &GetEngine().Instantiate(*DogBoy, spawn->Position(), spawn);
    Show(DogBoyPortrait, true);
    Show(Buttons, false);
    if (PlayerRunningScript* runner = _playerDry.Get())
        runner->SetDogBoy(companion ? companion->GetComponent<DogBoyScript>() : nullptr);
    if (NotAboveBoxCheck* catcher = _notAbove.Get()) catcher->setFalse();
    co_await engine::WaitSeconds{kActiveSeconds};
    if (NotAboveBoxCheck* catcher = _notAbove.Get()) catcher->setTrue();
    if (PlayerRunningScript* runner = _playerDry.Get()) runner->ResetDogBoy();
    Show(Buttons, true);
    Show(DogBoyPortrait, false);
    if (engine::Entity* bo = companion.Get()) bo->Remove();  // the water may have taken him already
    _destroyPowerActive = false;
    co_await engine::WaitSeconds{kRechargeSeconds};
    SetInteractable(DestroyPowerButton, true);
}

// The tagged shape sits on a child of the pickup: the pickup itself (its parent) comes in,
// in the plane of play. A pickup built as a single entity comes in all the same.
void PowerUpScript::OnTriggerStay(const engine::TriggerContact& contact) {
    engine::Entity* other = contact.otherEntity;
    if (!_magnetPowerActive || !other || !(other->CompareTag(Tags::kGem) || other->CompareTag(Tags::kTrinket))) return;
    engine::Entity& pickup = other->Parent() ? *other->Parent() : *other;
    const engine::Vec3 from = pickup.Position();
    const engine::Vec3 to = GetEntity().Position();
    const engine::Vec3 pulled =
        engine::MoveTowards({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, Speed * engine::Time::Delta());
    pickup.SetPosition({pulled.x, pulled.y, 0.0f});
}

}  // namespace game
