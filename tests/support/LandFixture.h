/*
 * Sets up a land test in code instead of from a scene file. The constructor connects scripted
 * input and a physics world to the inherited engine and gives the manager its hearts and panels. A
 * test then lays ground with Block, places the character with BuildRunner, feeds events through
 * script and advances time with Step. Results are read through the stored pointers, Feet and
 * Jumps. BuildRunner has to come before anything that uses the runner's pointers.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "level/GameManager.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PlayerRunningScript.h"
#include "tests/support/LevelFixture.h"

namespace testing_support {

/// A small piece of land with real physics: the game manager with its hearts and panels, a
/// runner built as the level builds it (a capsule 1 wide and 1.6 high, mass 1, pulled by three
/// times the world's gravity), its catcher, and whatever the test lays down. One frame of Step
/// is exactly one physics step.
struct LandFixture : GameFixture {
    static constexpr float kStep = 0.02f;
    static constexpr float kRunSpeed = 7.0f;
    static constexpr float kJump = 14.0f;
    static constexpr float kGravityScale = 3.0f;
    // Half of the capsule's 1.6 height. BuildRunner and Feet both use it, so the shape and the
    // measured feet stay in agreement.
    static constexpr float kHalfHeight = 0.8f;

    engine::LogCapture log;
    engine::Input input;
    engine::ScriptedInputSource script;
    engine::PhysicsWorld world;
    engine::Entity& managerEntity = scene.CreateEntity("GameManager");
    game::GameManager& manager = managerEntity.AddComponent<game::GameManager>();
    std::vector<engine::Entity*> hearts;
    engine::Entity& gameOverPanel = scene.CreateEntity("GameOverPanel");
    engine::Entity& finishPanel = scene.CreateEntity("FinishPanel");
    // These pointers stay null until BuildRunner; the two for the catcher stay null when it is
    // built without one.
    engine::Entity* runnerEntity = nullptr;
    engine::RigidBody* body = nullptr;
    game::PlayerRunningScript* runner = nullptr;
    engine::AnimationController* runCycle = nullptr;
    engine::Entity* catcherEntity = nullptr;
    game::NotAboveBoxCheck* catcher = nullptr;
    engine::ParticleEffect* hitEffect = nullptr;

    LandFixture() {
        input.SetSource(&script);
        engine.AddSubsystem(input);
        engine.Provide<engine::Input>(&input);
        engine.AddSubsystem(world);
        engine.Provide<engine::PhysicsWorld>(&world);
        managerEntity.SetTag("GameManager");
        managerEntity.AddComponent<engine::SoundPlayer>();
        for (int i = 0; i < 3; ++i) {
            hearts.push_back(&scene.CreateEntity("Heart" + std::to_string(i + 1)));
            // The same entities in the same order, so hearts[0] is the manager's first heart.
            manager.Hearths.push_back(hearts.back());
        }
        // Both panels start hidden, so one found active later was shown during the test.
        gameOverPanel.SetActive(false);
        finishPanel.SetActive(false);
        manager.GameOverPanel = &gameOverPanel;
        manager.finishPanel = &finishPanel;
    }
    ~LandFixture() override {
        // Closes the scenes while the world, input and log still exist: members are destroyed
        // after this body, and the inherited engine after them.
        engine.Scenes().CloseAll();
        // The time scale is static, so a value left by one test would carry over into the next.
        engine::Time::SetScale(1.0f);
    }

    void Step(int frames = 1) { Frames(frames, kStep); }

    /// The runner standing at `at` (its centre), with its catcher unless told otherwise.
    void BuildRunner(engine::Vec2 at, bool withCatcher = true) {
        engine.BeginBuild();
        runnerEntity = &scene.CreateEntity("Runner");
        runnerEntity->SetTag("Player");
        runnerEntity->SetPosition({at.x, at.y, 0.0f});
        body = &runnerEntity->AddComponent<engine::RigidBody>();
        // Feet subtracts the half height straight down, which holds only while the capsule stays
        // upright.
        body->FixedRotation = true;
        body->GravityScale = kGravityScale;
        runnerEntity->AddComponent<engine::CapsuleCollider>().Size = {1.0f, 2.0f * kHalfHeight};
        runnerEntity->AddComponent<engine::SoundPlayer>().Clip = {"sounds/jump.json"};
        runCycle = &runnerEntity->AddComponent<engine::AnimationController>();
        auto& hit = scene.CreateEntity("HitEffect").AddComponent<engine::ParticleEffect>();
        hit.Effect = {"effects/hit.json"};
        // Without this the effect could play before the runner is hit.
        hit.PlayOnCreate = false;
        hitEffect = &hit;
        runner = &runnerEntity->AddComponent<game::PlayerRunningScript>();
        runner->MoveForce = kRunSpeed;
        runner->JumpForce = kJump;
        runner->_gameManager = &manager;
        runner->HitParticle = &hit;
        if (withCatcher) {
            catcherEntity = &scene.CreateEntity("Catcher");
            catcherEntity->SetTag("Checker");
            catcherEntity->SetPosition({at.x + 0.4f, at.y + 0.1f, 0.0f});
            auto& zone = catcherEntity->AddComponent<engine::BoxCollider>();
            zone.IsTrigger = true;
            // Spans x from 0.2 to 0.6 ahead of the runner's centre, 0.1 past the capsule's front,
            // and starts 0.5 above its feet.
            zone.Size = {0.4f, 0.8f};
            catcher = &catcherEntity->AddComponent<game::NotAboveBoxCheck>();
            catcher->_gameManager = &manager;
            catcher->anim.push_back(runCycle);
        }
        engine.EndBuild();
    }

    /// A static box with its top at `top`, from `left` to `right`, tagged `tag`.
    engine::Entity& Block(const std::string& name, float left, float right, float top, float height = 1.0f,
                          const std::string& tag = "Untagged", bool trigger = false) {
        engine.BeginBuild();
        engine::Entity& e = scene.CreateEntity(name);
        e.SetTag(tag);
        // Left 0, right 10, top 0 and height 1 give a centre of (5, -0.5). A runner standing on
        // that block has its centre at y 0.8.
        e.SetPosition({0.5f * (left + right), top - 0.5f * height, 0.0f});
        auto& box = e.AddComponent<engine::BoxCollider>();
        box.Size = {right - left, height};
        box.IsTrigger = trigger;
        engine.EndBuild();
        return e;
    }

    /// How many times the runner's jump sound has started.
    int Jumps() {
        int count = 0;
        // Matches by clip name: sounds/jump.json is listed as "jump".
        for (const std::string& clip : SoundsPlayed()) count += clip == "jump" ? 1 : 0;
        return count;
    }
    /// Where the runner's feet are.
    float Feet() const { return runnerEntity->Position().y - kHalfHeight; }
};

}  // namespace testing_support
