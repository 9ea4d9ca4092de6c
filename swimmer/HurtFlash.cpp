/*
 * Compares the game manager's heart count with the last one seen at each frame step and, on a
 * drop, gives the body a hurt look for a while, then puts back the look saved beforehand.
 */
#include "swimmer/HurtFlash.h"

#include "engine/Time.h"
#include "level/GameManager.h"
#include "level/PlayerOptions.h"

namespace game {
namespace {

// Linear in each channel: from 0.2 to 1.0 with a share of 0.5 gives 0.6.
engine::Color Between(const engine::Color& from, const engine::Color& to, float share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace

void HurtFlash::OnStart() {
    if (const GameManager* manager = _GameManager.Get()) hearts_ = manager->HeartCount();
}

void HurtFlash::OnFrame() {
    const GameManager* manager = _GameManager.Get();
    if (!manager) return;
    const int hearts = manager->HeartCount();
    if (hearts < hearts_) Show();
    // Gains are followed too, so the next loss is measured from the new count.
    hearts_ = hearts;
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::Delta();
    if (left_ <= 0.0f) Restore();
}

void HurtFlash::Show() {
    engine::SpriteRenderer* body = Body.Get();
    if (!body) return;
    // Saved only when no flash is running: a second hit in mid-flash would otherwise store the
    // hurt look as the normal one. Such a hit just restarts the time.
    if (left_ <= 0.0f) {
        normalSprite_ = body->Sprite.path;
        normalColor_ = body->Color;
    }
    const bool reduced = PlayerOptions::FlashesReduced();
    if (!HurtSprite.path.empty()) body->SetSprite(HurtSprite.path);
    body->SetColor(reduced ? Between(normalColor_, HurtColor, kReducedTint) : HurtColor);
    left_ = reduced ? Seconds * kReducedTime : Seconds;
    if (engine::ParticleEffect* effect = Effect.Get()) effect->Play();
}

void HurtFlash::Restore() {
    left_ = 0.0f;
    engine::SpriteRenderer* body = Body.Get();
    if (!body) return;
    body->SetSprite(normalSprite_);
    body->SetColor(normalColor_);
}

}  // namespace game
