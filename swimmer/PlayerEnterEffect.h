#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/settings/Settings.h"

namespace game {

class FollowObjectScipt;

/// A water surface gate: a zone where the character crosses the surface. An entry gate turns
/// the runner into the swimmer, an exit gate the swimmer back into the runner; each crossing
/// puts the new form where the old one was, splashes, pushes the new form, points the camera at
/// it and switches the sea creature spawner. A gate fires once. A swimmer that leaves an entry
/// gate's zone above the gate's own height has jumped out of the water, and dies.
class PlayerEnterEffect : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerEnterEffect";
    engine::Ref<engine::ParticleEffect> WaterEnterParticle;
    engine::Ref<FollowObjectScipt> _FollowObjectScript;
    engine::Ref<engine::Entity> _PlayerWet;
    engine::Ref<engine::Entity> _PlayerDry;
    /// Active only while the character swims.
    engine::Ref<engine::Entity> FishSpawner;
    bool _exitGate = false;
    /// The downward push into the water.
    float EnterForce = 0.0f;
    /// The runner's push out of the water is scaled by this; exactly 0 gives its own push.
    float ExitForce = 0.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("WaterEnterParticle", &PlayerEnterEffect::WaterEnterParticle),
            Field("_FollowObjectScript", &PlayerEnterEffect::_FollowObjectScript),
            Field("_PlayerWet", &PlayerEnterEffect::_PlayerWet), Field("_PlayerDry", &PlayerEnterEffect::_PlayerDry),
            Field("FishSpawner", &PlayerEnterEffect::FishSpawner), Field("_exitGate", &PlayerEnterEffect::_exitGate),
            Field("EnterForce", &PlayerEnterEffect::EnterForce), Field("ExitForce", &PlayerEnterEffect::ExitForce));
    }

    bool HasFired() const { return entered; }

    void OnStart() override;
    void OnTriggerBegin(const engine::TriggerContact& contact) override;
    void OnTriggerEnd(const engine::TriggerContact& contact) override;

private:
    void Enter(const engine::Entity& crossing);
    void Exit(const engine::Entity& crossing);
    void SendCompanionAway();
    void Splash(const engine::Entity& crossing);
    void FlipFollowY();
    static void MoveTo(engine::Entity* mover, const engine::Entity* place);

    bool entered = false;
    engine::SoundPlayer* _audioSource = nullptr;
};

}  // namespace game
