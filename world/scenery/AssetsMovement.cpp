#include "world/scenery/AssetsMovement.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace game {

void AssetsMovement::OnStart() {
    if (ChangeSprites) {
        _spriteComponent = GetEntity().GetComponent<engine::SpriteRenderer>();
        if (!_spriteComponent)
            engine::LogWarning(GetEntity().Path() +
                               ": AssetsMovement has ChangeSprites on but no SpriteRenderer; "
                               "its look stays as it is");
        else if (Sprites.empty())
            engine::LogWarning(GetEntity().Path() +
                               ": AssetsMovement has ChangeSprites on but an empty Sprites "
                               "list; its sprite stays as it is");
        ShowRandomSprite();
    }
    if (RandomScale) ApplyRandomScale();
}

void AssetsMovement::OnFrame() {
    engine::Entity& self = GetEntity();
    self.Translate({-MovementSpeed * engine::Time::Delta(), 0.0f, 0.0f});
    if (self.Position().x >= EndPositionX) return;
    if (!TimeDelay) {
        if (RandomScale) ApplyRandomScale();
        self.SetPosition(SpawnPosition);
    } else if (!_called) {
        _called = true;
        waitToSpawnId_ = StartRoutine(waitToSpawn());
    }
}

// Deactivating the entity ends a wait for good. Without this the piece would stay lost off
// screen after reactivation; with it, its next frame past the threshold starts a new wait.
void AssetsMovement::OnEnable() {
    if (_called && !GetEngine().Routines().IsRunning(waitToSpawnId_)) _called = false;
}

engine::Routine AssetsMovement::waitToSpawn() {
    co_await engine::WaitSeconds{engine::Random::Range(TimeMin, TimeMax)};
    if (ChangeSprites) ShowRandomSprite();
    GetEntity().SetPosition(SpawnPosition);
    _called = false;
    if (RandomScale) ApplyRandomScale();
}

// Missing pieces were reported once at the start; here they only mean there is nothing to change.
void AssetsMovement::ShowRandomSprite() {
    if (!_spriteComponent || Sprites.empty()) return;
    const int k = engine::Random::Range(0, static_cast<int>(Sprites.size()));
    _spriteComponent->SetSprite(Sprites[k].path);
}

void AssetsMovement::ApplyRandomScale() {
    _scalerRand = engine::Random::Range(ScaleMin, ScaleMax);
    GetEntity().SetLocalScale(engine::Vec3(_scalerRand));
}

}  // namespace game
