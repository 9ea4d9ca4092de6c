#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteKind.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"

namespace game {

class GameManager;

/// Shows on the character that a heart was lost, whatever took it: a bump on a cave wall costs
/// a heart with no effect of its own, so without this only the heart row would tell. Each time
/// the game manager's heart count drops, `Body` shows `HurtSprite` tinted `HurtColor` for
/// `Seconds` of game time and `Effect` plays; then the picture it had comes back. With the
/// player's reduced flashes on, the tint is halfway between the body's own colour and
/// `HurtColor` and lasts a third of `Seconds`.
class HurtFlash : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HurtFlash";

    engine::Ref<GameManager> _GameManager;
    engine::Ref<engine::SpriteRenderer> Body;
    /// Shown while hurt; none keeps the picture and only tints it.
    engine::AssetRef<engine::SpriteKind> HurtSprite;
    engine::Color HurtColor{1.0f, 0.55f, 0.55f, 1.0f};
    float Seconds = 0.45f;
    /// Played at each lost heart (may be unset).
    engine::Ref<engine::ParticleEffect> Effect;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("_GameManager", &HurtFlash::_GameManager), Field("Body", &HurtFlash::Body),
                              Field("HurtSprite", &HurtFlash::HurtSprite), Field("HurtColor", &HurtFlash::HurtColor),
                              Field("Seconds", &HurtFlash::Seconds), Field("Effect", &HurtFlash::Effect));
    }

    /// The share of `Seconds` a flash lasts, and of `HurtColor`'s tint it shows, when reduced.
    static constexpr float kReducedTime = 1.0f / 3.0f;
    static constexpr float kReducedTint = 0.5f;

    /// The hurt look is on.
    bool Showing() const { return left_ > 0.0f; }

    void OnStart() override;
    void OnFrame() override;

private:
    void Show();
    void Restore();

    int hearts_ = 0;
    float left_ = 0.0f;
    std::string normalSprite_;
    engine::Color normalColor_ = engine::Color::White();
};

}  // namespace game
