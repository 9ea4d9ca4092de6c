#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenAngle.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureSource.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The target pixels an unturned picture covers: each edge is rounded where it falls, from the
// world position of that edge, so two pictures whose edges meet in the world meet on screen at
// any sub-pixel offset (rounding the corner and the size apart can leave a column between
// them). The size may then differ by a pixel from frame to frame; at least one pixel is drawn.
SDL_FRect WholePixels(const WorldView& view, Vec2 centre, Vec2 extent) {
    const Vec2 topLeft = view.ToScreen(centre + Vec2(-0.5f * extent.x, 0.5f * extent.y));
    const Vec2 bottomRight = view.ToScreen(centre + Vec2(0.5f * extent.x, -0.5f * extent.y));
    const float left = std::round(topLeft.x);
    const float top = std::round(topLeft.y);
    return {left, top, std::max(1.0f, std::round(bottomRight.x) - left),
            std::max(1.0f, std::round(bottomRight.y) - top)};
}

}  // namespace

void SpriteRenderer::OnEnable() { Show(GetEngine().Find<Renderer>()); }

void SpriteRenderer::OnDisable() { Hide(); }

void SpriteRenderer::SetMaterial(const engine::Material& material) {
    material_ = std::make_shared<const engine::Material>(material);
    Material.path.clear();
    resolvedMaterialPath_.clear();
}

void SpriteRenderer::SetMaterial(const std::string& contentPath) {
    Material.path = contentPath;
    resolvedMaterialPath_ = contentPath;
    material_ = contentPath.empty() ? nullptr : RenderContent::For(GetEngine()).GetMaterial(contentPath);
}

// The Material setting may be changed directly (by a scene file or game code): follow it.
void SpriteRenderer::ResolveMaterial() {
    if (Material.path != resolvedMaterialPath_) SetMaterial(std::string(Material.path));
}

const engine::Material* SpriteRenderer::GetMaterial() {
    ResolveMaterial();
    return material_.get();
}

const std::string& SpriteRenderer::DrawnSprite() {
    ResolveMaterial();
    return material_ && !material_->Sprite().empty() ? material_->Sprite() : Sprite.path;
}

engine::Vec2 SpriteRenderer::DrawnSize(TextureSource& textures) {
    const std::string& path = DrawnSprite();
    if (path != aspectPath_) {
        aspectPath_ = path;
        aspect_ = textures.AspectRatio(path);
    }
    if (Size.x != 0.0f && Size.y != 0.0f) return Size;
    if (Size.y != 0.0f) return {Size.y * aspect_, Size.y};
    if (Size.x != 0.0f) return {Size.x, aspect_ > 0.0f ? Size.x / aspect_ : Size.x};
    return {aspect_, 1.0f};
}

DrawKey SpriteRenderer::GetDrawKey() const { return {GetEntity().Position().z, Order}; }

void SpriteRenderer::DrawWorld(const WorldView& view, TextureSource& textures, SpriteBatch& batch) {
    const std::string& path = DrawnSprite();
    if (path.empty()) return;
    const engine::Color tint = material_ ? Multiply(Color, material_->Tint()) : Color;
    if (tint.a <= 0.0f) return;

    const Entity& entity = GetEntity();
    const Vec3 scale = entity.LossyScale();
    const Vec2 extent = glm::abs(DrawnSize(textures) * Vec2(scale.x, scale.y));
    const Vec2 pixels = extent * view.pixelsPerUnit;
    if (pixels.x < 0.01f || pixels.y < 0.01f) return;
    const Vec3 position = entity.Position();
    const Vec2 centre = view.ToScreen(Vec2(position.x, position.y));
    const double angle = -ScreenAngleDegrees(entity.Rotation());  // SDL turns clockwise
    SDL_FRect whole;
    if (angle != 0.0) {
        if (!view.Overlaps(centre, 0.5f * std::hypot(pixels.x, pixels.y))) return;
        whole = {centre.x - pixels.x * 0.5f, centre.y - pixels.y * 0.5f, pixels.x, pixels.y};
    } else {
        whole = WholePixels(view, Vec2(position.x, position.y), extent);
        if (!view.Touches(whole)) return;
    }
    // Unturned, the picture is rasterised at the size it is drawn, so the draw is a plain copy.
    const int width = std::max(1, SaturatingRound(angle != 0.0 ? pixels.x : whole.w));
    const int height = std::max(1, SaturatingRound(angle != 0.0 ? pixels.y : whole.h));

    const bool mirrorX = FlipX != (scale.x < 0.0f);
    const bool mirrorY = FlipY != (scale.y < 0.0f);
    const auto mirror =
        static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0));
    const Raster* raster = textures.GetRaster(path, width, height, mirror);
    if (!raster) return;
    batch.AddPicture(*raster, whole, angle, {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)});
}

}  // namespace engine
