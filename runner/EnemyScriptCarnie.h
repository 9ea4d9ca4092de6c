#pragma once

#include <string_view>

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"

namespace game {

/// The carnie: a land enemy that waits, then runs at a steady speed. One that carries an
/// explosion blows up every box or platform it runs into, and keeps running.
class EnemyScriptCarnie : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EnemyScriptCarnie";
    /// Depth of a blast, in front of everything on land.
    static constexpr float kBlastDepth = -5.0f;
    static constexpr float kRemovalDelay = 20.0f;

    /// Units per second; negative runs toward smaller x, at the runner.
    float VelocityX = -9.0f;
    /// Placed where the carnie first touches a box or platform; unset: it blows nothing up.
    std::shared_ptr<const engine::Template> Explosion;
    /// One is picked at random for each blast.
    std::vector<engine::SoundClipRef> ExplosionSounds;
    /// Seconds of game time to wait before running; 0 runs at once.
    float WaitForRun = 0.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("VelocityX", &EnemyScriptCarnie::VelocityX),
                              Field("Explosion", &EnemyScriptCarnie::Explosion),
                              Field("ExplosionSounds", &EnemyScriptCarnie::ExplosionSounds),
                              Field("WaitForRun", &EnemyScriptCarnie::WaitForRun));
    }

    bool IsRunning() const { return canVelocity; }

    void OnStart() override;
    void OnFrame() override;
    void OnSolidBegin(const engine::SolidContact& contact) override;

private:
    engine::Routine WaitThenRun();
    void PlayBlastSound();
    /// Removes the carnie 20 seconds later; for scene content to call, nothing in code does.
    void destroyObject();

    engine::RigidBody* _rgb = nullptr;
    engine::SoundPlayer* _audioSource = nullptr;
    bool canVelocity = false;
};

}  // namespace game
