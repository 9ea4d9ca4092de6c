#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/render/SpriteKind.h"
#include "engine/settings/Settings.h"

namespace engine {

/// A sprite (or, without one, a plain rectangle of colour) filling its entity's rect.
class Image : public Component, public AnimationTarget {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "Image";

    /// The picture; empty: a plain rectangle of Color.
    AssetRef<SpriteKind> Sprite;
    /// Tint of the sprite, or the colour of the rectangle; straight alpha.
    engine::Color Color = engine::Color::White();
    /// How much is shown, from the left edge: the rest is cut off, not squeezed. 0..1.
    float FillAmount = 1.0f;
    /// Takes pointer input: blocks what lies below it and counts for IsOverUi.
    bool RaycastTarget = true;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("Sprite", &Image::Sprite), Field("Color", &Image::Color),
                      Field("FillAmount", &Image::FillAmount).Within(0.0, 1.0),
                      Field("RaycastTarget", &Image::RaycastTarget));
    }

    /// Fades the image's own alpha multiplier from where it is now to `alpha` over `seconds`,
    /// starting with the next frame: real seconds when `ignoreTimeScale` (it runs on while the
    /// game is frozen), else game seconds. 0 seconds sets it at once. A new fade replaces the old.
    void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);
    /// The cross-fade multiplier now (1 until a fade changes it).
    float FadeAlpha() const { return fadeAlpha_; }
    /// Whether a cross-fade is still under way.
    bool IsFading() const { return fading_; }

    /// Animation keys set Sprite, Color and Color's alpha.
    void SetAnimatedSprite(const std::string& contentPath) override { Sprite.path = contentPath; }
    void SetAnimatedColor(engine::Color color) override { Color = color; }  ///< sets Color
    void SetAnimatedAlpha(float alpha) override { Color.a = alpha; }        ///< sets Color's alpha

    /// Moves the cross-fade on.
    void OnFrame() override;

private:
    float fadeAlpha_ = 1.0f;
    float fadeFrom_ = 1.0f;
    float fadeTo_ = 1.0f;
    float fadeSeconds_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeRealTime_ = true;
    bool fading_ = false;
    std::uint64_t fadeStartFrame_ = 0;
};

}  // namespace engine
