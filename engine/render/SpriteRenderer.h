#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialKind.h"
#include "engine/render/SpriteKind.h"
#include "engine/render/WorldDrawable.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Draws a picture at its entity: centred on the entity's world x and y, sized in world units
/// and scaled by the entity's lossy scale (a negative scale mirrors), turned by the entity's
/// screen angle (ScreenAngle.h). Larger world z draws farther back; equal depths by Order, then
/// creation order. Unturned, each edge lands on the whole pixel its world position rounds to, so
/// pictures that meet in the world meet on screen.
class SpriteRenderer : public Component, public WorldDrawable, public AnimationTarget {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "SpriteRenderer";

    engine::AssetRef<SpriteKind> Sprite;
    /// World units. A y of 0 follows from x and the picture's aspect; both 0: 1 unit high.
    engine::Vec2 Size{0.0f, 0.0f};
    /// Tint, alpha included.
    engine::Color Color = engine::Color::White();
    bool FlipX = false;
    bool FlipY = false;
    /// Order among sprites at the same depth: higher draws later, on top.
    int Order = 0;
    /// Optional look that replaces the picture (when it has one) and multiplies the tint.
    engine::AssetRef<MaterialKind> Material;

    static constexpr auto Settings() {
        return Fields(Field("Sprite", &SpriteRenderer::Sprite),
                      Field("Size", &SpriteRenderer::Size).Within(0.0, 10000.0), Field("Color", &SpriteRenderer::Color),
                      Field("FlipX", &SpriteRenderer::FlipX), Field("FlipY", &SpriteRenderer::FlipY),
                      Field("Order", &SpriteRenderer::Order), Field("Material", &SpriteRenderer::Material));
    }

    /// Shows the picture at `contentPath` (a material's own picture still wins).
    void SetSprite(const std::string& contentPath) { Sprite.path = contentPath; }
    void SetColor(engine::Color color) { Color = color; }
    /// Wears a copy of `material` from now on.
    void SetMaterial(const engine::Material& material);
    /// Wears the material file at `contentPath` (empty: none). A file that cannot be read is
    /// logged once and the sprite draws without a material.
    void SetMaterial(const std::string& contentPath);
    /// Takes the material off.
    void ClearMaterial() { SetMaterial(std::string()); }
    /// The material worn now, or null.
    const engine::Material* GetMaterial();

    /// The content path drawn now: the material's picture if it has one, else Sprite.
    const std::string& DrawnSprite();
    /// The size drawn in world units before the entity's scale, by the Size rules above.
    engine::Vec2 DrawnSize(TextureSource& textures);

    void SetAnimatedSprite(const std::string& contentPath) override { SetSprite(contentPath); }
    void SetAnimatedColor(engine::Color color) override { SetColor(color); }
    void SetAnimatedAlpha(float alpha) override { Color.a = alpha; }

    DrawKey GetDrawKey() const override;
    void DrawWorld(const WorldView& view, TextureSource& textures, SpriteBatch& batch) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveMaterial();

    std::shared_ptr<const engine::Material> material_;
    std::string resolvedMaterialPath_;  // the Material path material_ was read for
    std::string aspectPath_;            // the picture aspect_ belongs to
    float aspect_ = 1.0f;
};

}  // namespace engine
