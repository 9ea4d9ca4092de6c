/*
 * Records the character's drawn sprite at fixed steps of a level clock and, from that same clock,
 * replays the path loaded at the start on a separate entity. OnStart must run first, since it
 * finds the manager and folder and fills best_ and ghost_. After that each late frame advances
 * clock_, samples into run_, and draws from best_. Recording ends once, through over_, either on a
 * lost run or in Finish, which alone saves; drawing carries on afterwards.
 */
#include "world/ghost/GhostRun.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/ScreenAngle.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameManager.h"
#include "level/PlayerOptions.h"
#include "level/SceneNames.h"
#include "level/Tags.h"
#include "world/ghost/GhostFolder.h"

namespace game {
namespace {

// The character's own entity: tagged Player, with no Player above it (its collider child is
// tagged too).
engine::Entity* ActivePlayer(const engine::Engine& engine) {
    for (engine::Entity* entity : engine.FindAllWithTag(Tags::kPlayer))
        if (!entity->Parent() || entity->Parent()->Tag() != Tags::kPlayer) return entity;
    return nullptr;
}

// A height of 0 is replaced by the width, so a sprite 2 wide and 0 high at scale 1.5 counts as 2 *
// 2 * 2.25 = 9. The absolute value keeps mirrored sprites, whose scale is negative, comparable.
float DrawnArea(const engine::SpriteRenderer& sprite) {
    const engine::Vec3 scale = sprite.GetEntity().LossyScale();
    const float height = sprite.Size.y > 0.0f ? sprite.Size.y : sprite.Size.x;
    return std::abs(sprite.Size.x * height * scale.x * scale.y);
}

// The largest picture drawn on `entity` or below it: what the ghost looks like.
void LargestSprite(engine::Entity& entity, engine::SpriteRenderer*& largest) {
    if (!entity.ActiveInHierarchy()) return;
    // The comparison is strict, so of two equally large sprites the first one met stays, and an
    // entity is looked at before its children.
    for (engine::SpriteRenderer* sprite : entity.GetComponents<engine::SpriteRenderer>())
        if (sprite->Enabled() && (!largest || DrawnArea(*sprite) > DrawnArea(*largest))) largest = sprite;
    for (engine::Entity* child : entity.Children()) LargestSprite(*child, largest);
}

}  // namespace

void GhostRun::JoinLevel(engine::Scene& scene) {
    if (scene.Name() == SceneNames::kEndless) return;
    for (const auto& entity : scene.Entities()) {
        const GameManager* manager = entity->GetComponent<GameManager>();
        if (!manager || manager->LevelNameGemSave.empty()) continue;
        scene.CreateEntity("GhostOfTheBestRun").AddComponent<GhostRun>();
        // Stopping here limits the scene to one ghost and avoids walking on through the entities
        // just after adding to them.
        return;
    }
}

void GhostRun::OnStart() {
    engine::Entity* managerEntity = GetEngine().FindWithTag(Tags::kGameManager);
    manager_ = managerEntity ? managerEntity->GetComponent<GameManager>() : nullptr;
    folder_ = GetEngine().Find<GhostFolder>();
    run_.level = GetEntity().GetScene().Name();
    if (folder_) best_ = folder_->Load(run_.level);
    ghost_ = &GetEntity().GetScene().CreateEntity("Ghost", &GetEntity());
    ghostSprite_ = &ghost_->AddComponent<engine::SpriteRenderer>();
    ghostSprite_->Color = kTint;
    ghost_->SetActive(false);
}

void GhostRun::OnLateFrame() {
    if (!manager_) return;
    // Advances even once over_ is set, so the ghost keeps moving to the end of its own path.
    clock_ += engine::Time::Delta();
    if (!over_) {
        // Checked before the finish, so a frame that reports both counts as lost.
        if (manager_->getLifeState()) {
            over_ = true;  // a lost run is never kept
        } else {
            // Catches up after a long frame: with nextSample_ at 0.05 and clock_ jumping to 0.17,
            // samples are taken for 0.05, 0.10 and 0.15, all with the current pose.
            while (clock_ >= nextSample_ && run_.samples.size() < GhostPath::kMostSamples) {
                Sample();
                nextSample_ += GhostPath::kSampleSeconds;
            }
            if (manager_->GetFinishState()) Finish();
        }
    }
    Draw();
}

void GhostRun::FindBody() {
    engine::Entity* player = ActivePlayer(GetEngine());
    // The tree is searched again only when the player entity changes, no body is held, or the
    // body's entity goes inactive, as when the character changes form.
    if (player == player_ && body_ && body_->GetEntity().ActiveInHierarchy()) return;
    player_ = player;
    body_ = nullptr;
    if (player_) LargestSprite(*player_, body_);
}

std::uint8_t GhostRun::LookIndex(const GhostLook& look) {
    for (std::size_t i = 0; i < run_.looks.size(); ++i)
        if (run_.looks[i] == look) return static_cast<std::uint8_t>(i);
    // kMostLooks is 64, so an index fits the byte a sample stores.
    if (run_.looks.size() < GhostPath::kMostLooks) {
        run_.looks.push_back(look);
        return static_cast<std::uint8_t>(run_.looks.size() - 1);
    }
    // A character that squashes and stretches as it goes has more looks than the table holds:
    // from then on it wears the nearest one kept of the same picture, which a faint ghost shows
    // just as well. Nothing is wrong, so it is said only to a verbose run.
    if (!lookTableFull_) engine::LogInfo("the ghost of " + run_.level + " keeps no more looks; it wears the nearest");
    lookTableFull_ = true;
    // Stands as the answer when no kept look has the same picture.
    std::size_t nearest = run_.looks.size() - 1;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < run_.looks.size(); ++i) {
        const GhostLook& kept = run_.looks[i];
        if (kept.sprite != look.sprite) continue;
        // The distance sums the plain differences: a look off by 0.1 in scaleX and 0.2 in scaleY
        // is 0.3 away.
        const float distance = std::abs(kept.width - look.width) + std::abs(kept.height - look.height) +
                               std::abs(kept.scaleX - look.scaleX) + std::abs(kept.scaleY - look.scaleY) +
                               std::abs(kept.depth - look.depth);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    return static_cast<std::uint8_t>(nearest);
}

void GhostRun::Sample() {
    FindBody();
    if (!body_) return;
    engine::Entity& body = body_->GetEntity();
    const engine::Vec3 position = body.Position();
    const engine::Vec3 scale = body.LossyScale();
    GhostLook look;
    look.sprite = body_->DrawnSprite();
    look.width = body_->Size.x;
    look.height = body_->Size.y;
    look.scaleX = std::abs(scale.x);
    look.scaleY = std::abs(scale.y);
    look.depth = position.z;
    // Leaves before LookIndex, so a look without a picture never takes a place in the table.
    if (look.sprite.empty()) return;
    GhostSample sample;
    sample.x = position.x;
    sample.y = position.y;
    sample.angle = engine::ScreenAngleDegrees(body.Rotation());
    // A negative scale and FlipX each mirror the picture, and together they cancel: scale.x of -1
    // with FlipX on gives false, facing right.
    sample.facesLeft = (scale.x < 0.0f) != body_->FlipX;
    sample.look = LookIndex(look);
    run_.samples.push_back(sample);
}

void GhostRun::Finish() {
    over_ = true;
    // Adds the final pose without waiting for the next step to fall due.
    Sample();
    run_.gems = manager_->GemCount();
    run_.finishSeconds = static_cast<float>(clock_);
    if (!folder_ || run_.samples.empty()) return;
    // With no kept path any finish is saved. best_ itself is not replaced here, so the ghost on
    // screen stays the earlier run's.
    if (best_ && !best_->IsBeatenBy(run_.gems, run_.finishSeconds)) return;
    if (folder_->Save(run_)) engine::LogInfo("the ghost of " + run_.level + " is this run's now");
}

void GhostRun::Draw() {
    const std::optional<GhostSample> sample =
        best_ && PlayerOptions::Current().ghost ? best_->At(clock_) : std::nullopt;
    // Hidden when the option is off, no path is kept, or the clock has passed the last sample.
    ghost_->SetActive(sample.has_value());
    if (!sample) return;
    const GhostLook& look = best_->looks[sample->look];
    ghost_->SetPosition({sample->x, sample->y, look.depth + kBehind});
    ghost_->SetRotation(glm::angleAxis(glm::radians(sample->angle), engine::Vec3(0.0f, 0.0f, 1.0f)));
    // Scales are stored without a sign, so the facing is put back here as a negative x scale.
    ghost_->SetLocalScale({sample->facesLeft ? -look.scaleX : look.scaleX, look.scaleY, 1.0f});
    ghostSprite_->SetSprite(look.sprite);
    ghostSprite_->Size = {look.width, look.height};
}

}  // namespace game
