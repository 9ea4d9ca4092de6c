#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/render/SpriteKind.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"

namespace game {

/// A piece of scenery that scrolls left and, once its x is below EndPositionX, jumps back to
/// SpawnPosition: at once, or after a random wait during which it keeps scrolling. It can wear a
/// random sprite (at the start and at each delayed return) and a random uniform scale (at the
/// start and at every return).
class AssetsMovement : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AssetsMovement";

    float EndPositionX = 0.0f;
    engine::Vec3 SpawnPosition{0.0f};
    /// World units per second of scaled game time.
    float MovementSpeed = 0.0f;
    bool TimeDelay = false;
    float TimeMin = 0.0f;
    float TimeMax = 0.0f;
    bool ChangeSprites = false;
    std::vector<engine::AssetRef<engine::SpriteKind>> Sprites;
    bool RandomScale = false;
    float ScaleMin = 0.0f;
    float ScaleMax = 0.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("EndPositionX", &AssetsMovement::EndPositionX),
            Field("SpawnPosition", &AssetsMovement::SpawnPosition),
            Field("MovementSpeed", &AssetsMovement::MovementSpeed), Field("TimeDelay", &AssetsMovement::TimeDelay),
            Field("TimeMin", &AssetsMovement::TimeMin), Field("TimeMax", &AssetsMovement::TimeMax),
            Field("ChangeSprites", &AssetsMovement::ChangeSprites), Field("Sprites", &AssetsMovement::Sprites),
            Field("RandomScale", &AssetsMovement::RandomScale), Field("ScaleMin", &AssetsMovement::ScaleMin),
            Field("ScaleMax", &AssetsMovement::ScaleMax));
    }

    /// A delayed return is under way.
    bool IsWaitingToSpawn() const { return _called; }
    /// The scale factor drawn last (0 before any draw).
    float LastScale() const { return _scalerRand; }

    void OnStart() override;
    void OnFrame() override;
    void OnEnable() override;

private:
    engine::Routine waitToSpawn();
    void ShowRandomSprite();
    void ApplyRandomScale();

    bool _called = false;
    engine::RoutineId waitToSpawnId_ = 0;  // the running waitToSpawn, to notice one stopped from outside
    engine::SpriteRenderer* _spriteComponent = nullptr;
    float _scalerRand = 0.0f;
};

}  // namespace game
