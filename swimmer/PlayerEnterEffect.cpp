#include "swimmer/PlayerEnterEffect.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "level/Tags.h"
#include "runner/DogBoyScript.h"
#include "runner/PlayerRunningScript.h"
#include "swimmer/PlayerScript.h"
#include "world/cameras/FollowObjectScipt.h"

namespace game {

void PlayerEnterEffect::OnStart() { _audioSource = GetEntity().GetComponent<engine::SoundPlayer>(); }

// The companion never crosses the surface, whichever way and whether the gate has fired or not.
void PlayerEnterEffect::OnTriggerBegin(const engine::TriggerContact& contact) {
    engine::Entity& other = *contact.otherEntity;
    if (other.CompareTag(Tags::kDogBoy)) other.Remove();
    if (other.CompareTag(Tags::kPlayer) && !_exitGate && !entered) Enter(other);
    if (other.CompareTag(Tags::kPlayer) && _exitGate && !entered) Exit(other);
}

void PlayerEnterEffect::Enter(const engine::Entity& crossing) {
    SendCompanionAway();
    Splash(crossing);
    FlipFollowY();
    MoveTo(_PlayerWet.Get(), _PlayerDry.Get());
    // The runner goes out inside this zone; its contacts end with no end call, so leaving the
    // zone is never heard for it.
    if (_PlayerDry) _PlayerDry->SetActive(false);
    if (_PlayerWet) _PlayerWet->SetActive(true);
    entered = true;
    if (_FollowObjectScript) _FollowObjectScript->ObjectToFollow = _PlayerWet;
    if (PlayerScript* swimmer = _PlayerWet ? _PlayerWet->GetComponent<PlayerScript>() : nullptr) {
        swimmer->AddForceEffect(EnterForce);
        swimmer->StartWaterEnterCoolDown();
    }
    if (FishSpawner) FishSpawner->SetActive(true);
    if (_audioSource) _audioSource->Play();
}

void PlayerEnterEffect::Exit(const engine::Entity& crossing) {
    FlipFollowY();
    MoveTo(_PlayerDry.Get(), _PlayerWet.Get());
    if (_PlayerWet) _PlayerWet->SetActive(false);
    if (_PlayerDry) _PlayerDry->SetActive(true);
    Splash(crossing);
    if (PlayerRunningScript* runner = _PlayerDry ? _PlayerDry->GetComponent<PlayerRunningScript>() : nullptr) {
        if (ExitForce == 0.0f)
            runner->AddForceEffect();
        else
            runner->AddForceEffect(ExitForce);
    }
    if (FollowObjectScipt* camera = _FollowObjectScript.Get()) {
        camera->ObjectToFollow = _PlayerDry;
        camera->ResetYAxis();
    }
    entered = true;
    if (FishSpawner) FishSpawner->SetActive(false);
    if (_audioSource) _audioSource->Play();
}

// Bo does not swim: diving sends him home.
void PlayerEnterEffect::SendCompanionAway() {
    engine::Entity* companion = GetEngine().FindWithTag(Tags::kDogBoy);
    if (DogBoyScript* dogBoy = companion ? companion->GetComponent<DogBoyScript>() : nullptr)
        dogBoy->DisableMe();
    else
        engine::Log("Dogboy isn't active!");
}

// The splash keeps its own height (the water surface) and comes to the crossing's x.
void PlayerEnterEffect::Splash(const engine::Entity& crossing) {
    engine::ParticleEffect* splash = WaterEnterParticle.Get();
    if (!splash) return;
    engine::Entity& place = splash->GetEntity();
    place.SetPosition({crossing.Position().x, place.Position().y, 0.0f});
    splash->Play();
}

void PlayerEnterEffect::FlipFollowY() {
    if (_FollowObjectScript) _FollowObjectScript->FollowY = !_FollowObjectScript->FollowY;
}

void PlayerEnterEffect::MoveTo(engine::Entity* mover, const engine::Entity* place) {
    if (mover && place) mover->SetPosition(place->Position());
}

// Whether the gate has fired or not: a swimmer that comes out of an entry gate's zone above the
// gate has left the water.
void PlayerEnterEffect::OnTriggerEnd(const engine::TriggerContact& contact) {
    const engine::Entity& other = *contact.otherEntity;
    if (_exitGate || !other.CompareTag(Tags::kPlayer) || other.Position().y <= GetEntity().Position().y) return;
    if (PlayerScript* swimmer = _PlayerWet ? _PlayerWet->GetComponent<PlayerScript>() : nullptr) swimmer->Die();
}

}  // namespace game
