#pragma once

#include <optional>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "world/ghost/GhostPath.h"

namespace engine {
class Entity;
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameManager;
class GhostFolder;

/// The ghost of a story level's best run: records where the character is and how it looks on
/// the level's own clock, keeps the path when the run finishes better than the kept one (more
/// gems, or as many sooner: GhostPath::IsBeatenBy), and meanwhile draws the kept path as a faint,
/// tinted copy of the character behind it, unless the player turned the ghost off. A lost run
/// keeps nothing. Paths go to the GhostFolder the engine provides; without one nothing is kept
/// or shown.
class GhostRun : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GhostRun";
    /// Pale sea-glass, a little under half seen: clearly not the character, never hiding a hazard.
    static constexpr engine::Color kTint = engine::Color::Hex(0xB8F0FF70);
    /// How much farther back than the character the ghost is drawn.
    static constexpr float kBehind = 0.01f;

    /// Gives `scene` its ghost when it is a story level: it has a GameManager keeping a level's
    /// best gems and is not Endless. Called as the scene is built, so the ghost starts with it.
    static void JoinLevel(engine::Scene& scene);

    /// The kept path being drawn, if there is one.
    const std::optional<GhostPath>& Best() const { return best_; }
    /// What this run has recorded so far.
    const GhostPath& ThisRun() const { return run_; }
    /// The entity that draws the ghost; null before the start.
    engine::Entity* GhostEntity() const { return ghost_; }

    void OnStart() override;
    void OnLateFrame() override;

private:
    void FindBody();
    void Sample();
    void Finish();
    void Draw();
    std::uint8_t LookIndex(const GhostLook& look);

    GameManager* manager_ = nullptr;
    const GhostFolder* folder_ = nullptr;
    std::optional<GhostPath> best_;
    GhostPath run_;
    double clock_ = 0.0;        // level seconds, paused time left out
    double nextSample_ = 0.0;
    bool over_ = false;         // finished or lost: nothing more is recorded
    bool lookTableFull_ = false;
    engine::Entity* player_ = nullptr;
    engine::SpriteRenderer* body_ = nullptr;
    engine::Entity* ghost_ = nullptr;
    engine::SpriteRenderer* ghostSprite_ = nullptr;
};

}  // namespace game
