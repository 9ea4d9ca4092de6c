#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "runner/DogBoyScript.h"
#include "runner/EnemyDetectDogBoy.h"
#include "runner/FollowActiveCharacter.h"
#include "runner/PowerUpScript.h"
#include "tests/support/LandFixture.h"
#include "world/cameras/FollowObjectScipt.h"

namespace testing_support {

/// Bo as the level's template builds him: tagged "DogBoy", his run cycle, his sound player and
/// his reach (a pass-through box that hears what runs into it) on one entity.
inline engine::Entity& BuildCompanion(engine::Scene& scene, engine::Entity* parent) {
    engine::Entity& bo = scene.CreateEntity("DogBoy", parent);
    bo.SetTag("DogBoy");
    bo.AddComponent<engine::SoundPlayer>();
    bo.AddComponent<engine::AnimationController>();
    auto& reach = bo.AddComponent<engine::BoxCollider>();
    reach.Size = {0.9f, 1.4f};
    reach.PassThrough = true;
    auto& script = bo.AddComponent<game::DogBoyScript>();
    script.SpawnSound = {"sounds/dogboy_spawn.json"};
    script.KillSound = {"sounds/dogboy_kill.json"};
    bo.AddComponent<game::EnemyDetectDogBoy>();
    return bo;
}

/// The land piece of LandFixture with the level's power-ups: their entity (the magnet's reach,
/// a circle of radius kReach) following the runner, Bo's spawn point ahead of the runner, the
/// magnet's effect with its electric hum, the two buttons, the group that holds them and the two
/// portraits. Built by BuildPowerUps once the runner is there (or without one).
struct PowerUpFixture : LandFixture {
    static constexpr float kReach = 3.0f;
    static constexpr float kSpawnAhead = 1.5f;

    engine::FunctionTemplate companionTemplate{
        "DogBoy",
        [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& { return BuildCompanion(s, parent); }};
    std::shared_ptr<const engine::Template> companion{std::shared_ptr<const engine::Template>(), &companionTemplate};

    engine::Entity* powerUpEntity = nullptr;
    game::PowerUpScript* powerUps = nullptr;
    engine::Entity* spawn = nullptr;
    engine::ParticleEffect* pull = nullptr;
    engine::SoundPlayer* hum = nullptr;
    engine::Entity* buttons = nullptr;
    engine::Button* magnetButton = nullptr;
    engine::Button* destroyButton = nullptr;
    engine::Entity* dogBoyPortrait = nullptr;
    engine::Entity* phychicPortrait = nullptr;

    /// The power-ups at `at`; with `follow` they go with the character (the runner, when there is one).
    void BuildPowerUps(engine::Vec2 at = {0.0f, 0.0f}, bool follow = true) {
        engine.BeginBuild();
        powerUpEntity = &scene.CreateEntity("PowerUps");
        powerUpEntity->SetPosition({at.x, at.y, 0.0f});
        auto& reach = powerUpEntity->AddComponent<engine::CircleCollider>();
        reach.IsTrigger = true;
        reach.Radius = kReach;
        if (follow) powerUpEntity->AddComponent<game::FollowActiveCharacter>();
        spawn = &scene.CreateEntity("DogBoySpawn", powerUpEntity);
        spawn->SetLocalPosition({kSpawnAhead, 0.0f, 0.0f});
        engine::Entity& effect = scene.CreateEntity("MagnetEffect", powerUpEntity);
        pull = &effect.AddComponent<engine::ParticleEffect>();
        pull->Effect = {"effects/magnet_pull.json"};
        pull->PlayOnCreate = false;
        hum = &effect.AddComponent<engine::SoundPlayer>();
        hum->Clip = {"sounds/magnet.json"};
        hum->Loop = true;

        buttons = &scene.CreateEntity("Buttons");
        magnetButton = &scene.CreateEntity("Magnet", buttons).AddComponent<engine::Button>();
        destroyButton = &scene.CreateEntity("Destroyer", buttons).AddComponent<engine::Button>();
        dogBoyPortrait = &scene.CreateEntity("DogBoyPortrait");
        phychicPortrait = &scene.CreateEntity("PhychicPortrait");
        dogBoyPortrait->SetActive(false);
        phychicPortrait->SetActive(false);

        powerUps = &powerUpEntity->AddComponent<game::PowerUpScript>();
        powerUps->MagnetPowerButton = magnetButton;
        powerUps->DestroyPowerButton = destroyButton;
        powerUps->_magnetParticle = pull;
        powerUps->DogBoy = companion;
        powerUps->DogBoyPortrait = dogBoyPortrait;
        powerUps->PhychicPortrait = phychicPortrait;
        powerUps->DogBoySpawnLocation = spawn;
        powerUps->Buttons = buttons;
        powerUps->_playerDry = runner;
        engine.EndBuild();
    }

    /// Bo's copies now under the spawn point (the ones not on their way out).
    std::vector<engine::Entity*> Companions() const {
        std::vector<engine::Entity*> found;
        for (engine::Entity* child : spawn->Children())
            if (child->CompareTag("DogBoy") && !child->IsBeingRemoved()) found.push_back(child);
        return found;
    }

    /// Runs frames of kStep real seconds until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine::Time::Now() < from + seconds - 1e-6) Step();
    }
};

}  // namespace testing_support
