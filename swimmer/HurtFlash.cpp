/*
 * Compares the heart count with that of the frame before, and on a drop changes the sprite's
 * picture and colour until a countdown puts the saved look back.
 */
#include "swimmer/HurtFlash.h"

#include "engine/Time.h"
#include "level/GameManager.h"

namespace game {

void HurtFlash::OnStart() {
    if (const GameManager* manager = _GameManager.Get()) hearts_ = manager->HeartCount();
}

void HurtFlash::OnFrame() {
    const GameManager* manager = _GameManager.Get();
    if (!manager) return;
    const int hearts = manager->HeartCount();
    if (hearts < hearts_) Show();
    // Stored after a gain too, so that the next loss is measured from the higher count.
    hearts_ = hearts;
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::Delta();
    if (left_ <= 0.0f) Restore();
}

void HurtFlash::Show() {
    engine::SpriteRenderer* body = Body.Get();
    if (!body) return;
    // Saved only while no flash is running; a second hit during one would otherwise save the hurt
    // look as the normal one.
    if (left_ <= 0.0f) {
        normalSprite_ = body->Sprite.path;
        normalColor_ = body->Color;
    }
    if (!HurtSprite.path.empty()) body->SetSprite(HurtSprite.path);
    body->SetColor(HurtColor);
    left_ = Seconds;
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
