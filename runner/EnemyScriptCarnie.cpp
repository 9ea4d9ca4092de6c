/*
 * Drives an enemy that runs at a set horizontal speed, at once or after a wait. OnStart decides
 * when canVelocity turns on, and OnFrame then renews the speed every frame. Solid contacts do not
 * look at that flag, so a carnie still waiting can set off blasts too.
 */
#include "runner/EnemyScriptCarnie.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/Tags.h"

namespace game {

void EnemyScriptCarnie::OnStart() {
    _rgb = GetEntity().GetComponent<engine::RigidBody>();
    _audioSource = GetEntity().GetComponent<engine::SoundPlayer>();
    if (WaitForRun == 0.0f) {
        canVelocity = true;
    } else {
        canVelocity = false;
        StartRoutine(WaitThenRun());
    }
}

engine::Routine EnemyScriptCarnie::WaitThenRun() {
    co_await engine::WaitSeconds{WaitForRun};
    canVelocity = true;
}

void EnemyScriptCarnie::OnFrame() {
    // Replaces x but passes the body's current y back in, so a fall or a bounce carries on.
    if (canVelocity && _rgb) _rgb->SetVelocity({VelocityX, _rgb->Velocity().y});
}

void EnemyScriptCarnie::OnSolidBegin(const engine::SolidContact& contact) {
    if (!Explosion) return;
    engine::Entity& other = *contact.otherEntity;
    if (!other.CompareTag(Tags::kAboveBox) && !other.CompareTag(Tags::kPlatform)) return;
    engine::Log("ENTER");
    const engine::Vec3 self = GetEntity().Position();
    // A contact that reports no points puts the blast at the carnie's own position.
    const engine::Vec2 at = contact.points.empty() ? engine::Vec2(self.x, self.y) : contact.points.front();
    GetEngine().Instantiate(*Explosion, {at.x, at.y, kBlastDepth});
    PlayBlastSound();
    other.Remove();
}

// Each blast sounds one of the carnie's explosions, drawn evenly from the ones it has (four in
// the game's carnies); one without any blasts silently.
void EnemyScriptCarnie::PlayBlastSound() {
    // This check must come before the pick, since an empty list has no valid index.
    if (ExplosionSounds.empty() || !_audioSource) return;
    const int pick = engine::Random::Range(0, static_cast<int>(ExplosionSounds.size()));
    _audioSource->SetClip(ExplosionSounds[static_cast<std::size_t>(pick)]);
    _audioSource->Play();
}

void EnemyScriptCarnie::destroyObject() { GetEntity().Remove(kRemovalDelay); }

}  // namespace game
