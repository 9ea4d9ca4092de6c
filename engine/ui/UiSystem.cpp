/*
 * Turns live canvases into pointer hits, clicks, focus targets and drawn pixels, all through one
 * depth-first walk that places each entity and gathers the alpha and blocking of its fading
 * groups. Window points become reference pixels through the letterbox, a canvas's scale factor
 * turns those into its own units, and drawing maps reference pixels to the target. OnFrameBegin
 * handles the pointer first, keeping the pressed button until release, then updates the focus.
 * DrawScreen follows the same canvas order as hit testing, so the topmost taker drawn at a point
 * is the one hit.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/HoldOffPresses.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

// Clamps before scaling, so 1.2 gives 255 instead of wrapping round; 0.5 becomes 127.5 and rounds
// to 128.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

int ToPixels(float length) { return SaturatingRound(std::max(length, 0.0f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One live component is enough. A Button counts by itself, even when its image and label are not
// raycast targets.
bool TakesPointer(const Entity& entity) {
    for (const auto& component : entity.Components()) {
        if (!component->IsLive()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()); image && image->RaycastTarget) return true;
        if (const auto* label = dynamic_cast<const TextLabel*>(component.get()); label && label->RaycastTarget)
            return true;
        if (dynamic_cast<const Button*>(component.get())) return true;
    }
    return false;
}

// A pressed or disabled button without a sprite for that state falls through to the image's own
// sprite.
const std::string& SpriteFor(const Image& image, const Button* button) {
    if (button) {
        const Button::State state = button->CurrentState();
        if (state == Button::State::Pressed && !button->PressedSprite.Empty()) return button->PressedSprite.path;
        if (state == Button::State::Disabled && !button->DisabledSprite.Empty()) return button->DisabledSprite.path;
    }
    return image.Sprite.path;
}

}  // namespace

// Until SetWindowSize is called, the window is taken to be the reference size.
UiSystem::UiSystem(Engine& engine, Input& input)
    : engine_(engine),
      input_(input),
      letterbox_(Letterbox::Fit(kReferenceWidth, kReferenceHeight)),
      fallback_(std::filesystem::path()) {
    // The callback captures this object, so the destructor has to take it back from the input.
    input_.SetUiHitTest([this](Vec2 windowPoint) { return IsOverUi(windowPoint); });
    engine_.Provide<UiSystem>(this);
}

UiSystem::~UiSystem() {
    ClearPress();
    input_.SetUiHitTest({});
    // Withdraws the registration only if it is still this one, so a UiSystem provided later stays
    // registered.
    if (engine_.Find<UiSystem>() == this) engine_.Provide<UiSystem>(nullptr);
}

void UiSystem::SetWindowSize(int width, int height) { letterbox_ = Letterbox::Fit(width, height); }

void UiSystem::SetContentFolder(std::filesystem::path folder) { fallback_.SetContentFolder(std::move(folder)); }

void UiSystem::SetFontFolders(std::vector<std::filesystem::path> folders, std::string missingHint) {
    // The cache tells labels apart by text, weight, size, wrap width and alignment, not by font
    // file; without this clear, labels already rendered would keep the old face.
    text_.Clear();
    fonts_.SetFolders(std::move(folders), std::move(missingHint));
}

void UiSystem::ReleaseTextures() {
    text_.Clear();
    fallback_.Clear();
}

// --- walking the canvases --------------------------------------------------------------------

std::vector<Canvas*> UiSystem::CanvasesInOrder() const {
    std::vector<Canvas*> canvases;
    // Keeps only live top-level canvases of this engine, since the canvas list is not limited to
    // one engine.
    for (Canvas* canvas : Canvas::All())
        if (&canvas->GetEngine() == &engine_ && canvas->IsLive() && !canvas->IsNested()) canvases.push_back(canvas);
    // Ascending order means bottom to top. The sort is stable, so canvases with equal SortOrder
    // keep their listed order, and drawing and hit testing agree on which lies above.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return canvases;
}

template <class Visit>
void UiSystem::WalkCanvas(const Canvas& canvas, Visit& visit) const {
    Walk(canvas.GetEntity(), Node{canvas.UnitRect()}, true, visit);
}

// `visit(entity, node)` sees each active entity before its children and returns whether to
// go below it.
template <class Visit>
void UiSystem::Walk(Entity& entity, const Node& parent, bool isCanvasRoot, Visit& visit) const {
    // An inactive entity takes its whole subtree out of the walk.
    if (!entity.ActiveInHierarchy()) return;
    Node node = parent;
    // The canvas entity keeps the canvas's own rect; below it, an entity without a layout inherits
    // its parent's rect.
    if (!isCanvasRoot)
        if (const auto* layout = entity.GetComponent<RectLayout>()) node.rect = layout->Place(parent.rect);
    // Groups add up on the way down: alphas multiply, so 0.5 inside 0.5 shows at 0.25, and once
    // one group stops blocking raycasts nothing below it can turn blocking on again. The node is a
    // copy, so siblings do not affect each other.
    for (const FadingGroup* group : entity.GetComponents<FadingGroup>()) {
        if (!group->IsLive()) continue;
        node.alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
        node.blocksRaycasts = node.blocksRaycasts && group->BlocksRaycasts;
    }
    if (!visit(entity, node)) return;
    for (Entity* child : entity.Children()) Walk(*child, node, false, visit);
}

Entity* UiSystem::RaycastAt(Vec2 referencePoint) const {
    Entity* hit = nullptr;
    for (const Canvas* canvas : CanvasesInOrder()) {
        // With a scale factor of 2, reference pixel 300 is canvas unit 150, the unit the walked
        // rects are in.
        const Vec2 point = referencePoint / canvas->ScaleFactor();
        auto visit = [&](Entity& entity, const Node& node) {
            // Skips the whole subtree, so the pointer passes through to whatever lies beneath.
            // Alpha plays no part in this test.
            if (!node.blocksRaycasts) return false;
            if (node.rect.Contains(point) && TakesPointer(entity)) hit = &entity;  // later ones lie on top
            return true;
        };
        WalkCanvas(*canvas, visit);
    }
    return hit;
}

bool UiSystem::IsOverUi(Vec2 windowPoint) const {
    return RaycastAt(letterbox_.WindowToReference(windowPoint)) != nullptr;
}

// --- clicks ----------------------------------------------------------------------------------

void UiSystem::OnFrameBegin() {
    // Input from an earlier frame would make presses and releases act late; the flag keeps the
    // warning to one.
    if (input_.PolledFrame() != Time::FrameCount() && !warnedAboutOrder_) {
        warnedAboutOrder_ = true;
        LogWarning(
            "UiSystem: the Input subsystem has not read this frame yet; add Input to the engine before the UiSystem");
    }
    const bool pressed = input_.PrimaryButtonPressed();
    const bool released = input_.PrimaryButtonReleased();
    // Both in one frame: if the button is down now, the release came first.
    if (pressed && released && input_.PrimaryButtonHeld()) {
        Release();
        Press();
    } else {
        // A quick tap may begin and end within one frame; pressing before releasing lets it still
        // click.
        if (pressed) Press();
        if (released) Release();
    }
    // The targets are gathered through a callback because each one costs a raycast over the
    // canvases; the navigator asks only when it needs them.
    focus_.Update(input_, [this] { return FocusTargets(); }, Time::UnscaledDelta());
}

std::vector<FocusTarget> UiSystem::FocusTargets() const {
    std::vector<FocusTarget> targets;
    for (const Canvas* canvas : CanvasesInOrder()) {
        const float scale = canvas->ScaleFactor();
        auto visit = [&](Entity& entity, const Node& node) {
            // Unlike the pointer test, this also leaves out fully faded subtrees, so the ring
            // cannot land on a button nobody sees.
            if (node.alpha <= 0.0f || !node.blocksRaycasts) return false;
            Button* button = entity.GetComponent<Button>();
            if (!button || !button->IsLive() || !button->IsInteractable()) return true;
            // Reference pixels are what RaycastAt expects, and they make buttons on differently
            // scaled canvases comparable.
            const UiRect rect = node.rect.Scaled(scale);
            // Only what a finger could press: the button must be the one hit at its middle.
            Entity* hit = RaycastAt(rect.Center());
            while (hit && !hit->GetComponent<Button>()) hit = hit->Parent();
            // A hit on the button's own label or icon climbs to the button and counts; a hit on a
            // panel covering it climbs elsewhere or to null, and the button is left out.
            if (hit == &entity) targets.push_back({button, rect});
            return true;
        };
        WalkCanvas(*canvas, visit);
    }
    return targets;
}

// Climbs from the topmost hit, so an icon inside a button presses that button. It never looks
// beneath the hit: a panel with no button above it swallows the press.
Button* UiSystem::ButtonAt(Vec2 windowPoint) const {
    for (Entity* e = RaycastAt(letterbox_.WindowToReference(windowPoint)); e; e = e->Parent())
        if (Button* button = e->GetComponent<Button>(); button && button->IsLive()) return button;
    return nullptr;
}

void UiSystem::Press() {
    // Dropping any earlier press first keeps at most one button in the pressed state.
    ClearPress();
    Button* button = ButtonAt(input_.PrimaryPressPosition());
    // Holding off is judged only here, when the press begins. A refused press leaves nothing
    // remembered, so its release clicks nothing, even if the hold-off has ended by then.
    if (!button || !button->IsInteractable() || HoldOffPresses::HoldsOffPressesOn(button->GetEntity())) return;
    button->SetPressed(true);
    pressed_ = button;
}

void UiSystem::Release() {
    // Read before ClearPress empties the reference. The click comes last, so whatever it runs
    // finds no press pending, and it needs the release to land on the same button; sliding off
    // cancels.
    Button* pressed = pressed_.Get();
    ClearPress();
    if (pressed && ButtonAt(input_.PrimaryReleasePosition()) == pressed) pressed->Click();
}

void UiSystem::ClearPress() {
    if (Button* button = pressed_.Get()) button->SetPressed(false);
    pressed_ = nullptr;
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

// A rect of reference pixels on the target, in whole pixels: pictures made at that size are
// copied, not stretched.
SDL_Rect OnTarget(const UiRect& rect, const FrameMapping& frame) {
    // Rounds both edges rather than the size, so touching rects stay touching: edges at 10.4 and
    // 20.6 become 10 and 21, and a neighbour starting at 20.6 also starts at 21.
    const Vec2 min = frame.ToTarget(rect.min);
    const Vec2 max = frame.ToTarget(rect.min + rect.size);
    // The size is taken between the rounded edges in floating point: two saturated edges
    // would overflow as ints.
    return {SaturatingRound(min.x), SaturatingRound(min.y),
            SaturatingInt(std::round(double(max.x)) - std::round(double(min.x))),
            SaturatingInt(std::round(double(max.y)) - std::round(double(min.y)))};
}

}  // namespace

void UiSystem::DrawScreen(SDL_Renderer* renderer, const FrameMapping& frame) {
    if (!renderer) return;
    if (renderer != renderer_) {
        // Label textures belong to the renderer that made them, so a change of renderer starts the
        // cache afresh.
        text_.Clear();
        renderer_ = renderer;
    }
    fallback_.SetRenderer(renderer);
    // A texture source provided to the engine wins; the system's own fallback serves only when
    // there is none.
    TextureSource* provided = engine_.Find<TextureSource>();
    TextureSource& textures = provided ? *provided : fallback_;

    for (const Canvas* canvas : CanvasesInOrder()) {
        const float scale = canvas->ScaleFactor();
        auto visit = [&](Entity& entity, const Node& node) {
            // Alphas only multiply downwards, so nothing below a fully faded node could show.
            if (node.alpha <= 0.0f) return false;
            const SDL_Rect target = OnTarget(node.rect.Scaled(scale), frame);
            // Images and labels take separate passes, so text lies over the picture whatever the
            // order of the components.
            for (const auto& component : entity.Components()) {
                if (!component->IsLive()) continue;
                if (const auto* image = dynamic_cast<const Image*>(component.get()))
                    DrawImage(renderer, textures, *image, target, node.alpha);
            }
            for (const auto& component : entity.Components()) {
                if (!component->IsLive()) continue;
                if (const auto* label = dynamic_cast<const TextLabel*>(component.get()))
                    DrawLabel(renderer, *label, target, scale * frame.scale, node.alpha);
            }
            return true;
        };
        WalkCanvas(*canvas, visit);
    }
    DrawFocusRing(renderer, frame);
    text_.Sweep();
}

namespace {

// The points of a rounded rectangle's outline, clockwise from the top left corner's start;
// `radius` is the corners' (a half of the shorter side makes a pill or a circle).
std::vector<SDL_FPoint> RoundedOutline(const UiRect& rect, float radius, const FrameMapping& frame) {
    // Each corner gives 11 points, both ends included, so an outline has 44 whatever its size.
    // FillBand relies on this to pair the points of two outlines by index.
    constexpr int kSegments = 10;  // per corner
    constexpr float kQuarter = 1.5707964f;
    const Vec2 max = rect.Max();
    const Vec2 centres[4] = {{max.x - radius, rect.min.y + radius},
                             {max.x - radius, max.y - radius},
                             {rect.min.x + radius, max.y - radius},
                             {rect.min.x + radius, rect.min.y + radius}};
    std::vector<SDL_FPoint> points;
    for (int corner = 0; corner < 4; ++corner) {
        // With y down, a growing angle turns clockwise on screen: top right, bottom right, bottom
        // left, top left. The straight sides need no points, as one corner's end joins the next
        // one's start.
        const float from = -kQuarter + static_cast<float>(corner) * kQuarter;  // top right starts at "up"
        for (int i = 0; i <= kSegments; ++i) {
            const float angle = from + kQuarter * static_cast<float>(i) / kSegments;
            const Vec2 p = frame.ToTarget(centres[corner] + Vec2(std::cos(angle), std::sin(angle)) * radius);
            points.push_back({p.x, p.y});
        }
    }
    return points;
}

// A band between two concentric rounded rectangles, `inner` grown by `width` all round.
void FillBand(SDL_Renderer* renderer, const UiRect& inner, float width, Color color, const FrameMapping& frame) {
    // Growing the radius by the band's width keeps the corner centres shared and the band evenly
    // thick: a 200 by 80 inner rect has radius 40, and a width of 10 gives 220 by 100 with radius
    // 50.
    const float innerRadius = std::min(inner.size.x, inner.size.y) * 0.5f;
    const UiRect outer{inner.min - Vec2(width), inner.size + Vec2(2.0f * width)};
    const std::vector<SDL_FPoint> in = RoundedOutline(inner, innerRadius, frame);
    const std::vector<SDL_FPoint> out = RoundedOutline(outer, innerRadius + width, frame);
    const SDL_Color shade{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::vector<SDL_Vertex> vertices;
    // Each outline step is a quad of two triangles, hence six vertices; the wrapped index below
    // joins the last point to the first and closes the ring.
    vertices.reserve(in.size() * 6);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::size_t j = (i + 1) % in.size();
        for (const SDL_FPoint& p : {in[i], out[i], out[j], in[i], out[j], in[j]})
            vertices.push_back({p, shade, {0.0f, 0.0f}});
    }
    // Without a texture, the geometry blends by the renderer's draw blend mode, so it is set here.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

}  // namespace

// Over everything, so no panel hides where the focus is: the dark edges keep the light band
// readable on a gold button and on a pale sky alike.
void UiSystem::DrawFocusRing(SDL_Renderer* renderer, const FrameMapping& frame) const {
    const std::optional<UiRect> focused = focus_.FocusedRect();
    if (!focused) return;
    const FocusRingStyle& style = focus_.RingStyle();
    const UiRect inside{focused->min - Vec2(style.gap), focused->size + Vec2(2.0f * style.gap)};
    // One wide dark band goes down first and the light band covers its middle. With the default
    // style, dark spans 5 to 20 pixels outside the button and light 8 to 17, leaving 3 pixels of
    // dark on either side.
    FillBand(renderer, inside, 2.0f * style.edgeWidth + style.bandWidth, style.edge, frame);
    const UiRect bandInside{inside.min - Vec2(style.edgeWidth), inside.size + Vec2(2.0f * style.edgeWidth)};
    FillBand(renderer, bandInside, style.bandWidth, style.band, frame);
}

void UiSystem::DrawImage(SDL_Renderer* renderer, TextureSource& textures, const Image& image, const SDL_Rect& target,
                         float alpha) {
    const Button* button = image.GetEntity().GetComponent<Button>();
    // The tint comes from a live button on the same entity; white leaves the image's colour
    // unchanged.
    const Color tint = button && button->IsLive() ? button->CurrentColor() : Color::White();
    const Color color = Multiply(image.Color, tint);
    // Colour, cross-fade and group alphas multiply: 0.8, 0.5 and 0.5 show at 0.2.
    const float shownAlpha = color.a * image.FadeAlpha() * alpha;
    const float fill = std::clamp(image.FillAmount, 0.0f, 1.0f);
    if (shownAlpha <= 0.0f || fill <= 0.0f || target.w <= 0 || target.h <= 0) return;

    // At least one pixel wide, so a tiny fill still shows: 40 pixels at 0.01 would otherwise round
    // to none.
    const SDL_Rect filled{target.x, target.y, std::max(1, SaturatingRound(double(target.w) * fill)), target.h};
    const std::string& sprite = SpriteFor(image, button && button->IsLive() ? button : nullptr);
    if (sprite.empty()) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(shownAlpha));
        SDL_RenderFillRect(renderer, &filled);
        return;
    }
    if (fill >= 1.0f) return DrawPicture(renderer, textures, sprite, target, color, shownAlpha);
    // Asked for at the full target size, not the filled width, so a moving fill keeps using the
    // same picture at the same scale.
    SDL_Texture* texture = textures.GetTexture(sprite, target.w, target.h);
    if (!texture) return;  // the texture source has said why
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    // The fill cuts the picture; it does not squeeze it.
    const SDL_Rect source{0, 0, std::max(1, SaturatingRound(double(width) * fill)), height};
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(shownAlpha));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, texture, &source, &filled);
    // The texture source shares its textures with the world: leave them untinted.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// A whole picture is drawn as the pieces of its raster, like the world's: made at the drawn
// size, so each piece is a copy, and its opaque bands copied without blending when unfaded.
void UiSystem::DrawPicture(SDL_Renderer* renderer, TextureSource& textures, const std::string& sprite,
                           const SDL_Rect& target, Color color, float alpha) {
    const Raster* raster = textures.GetRaster(sprite, target.w, target.h, SDL_FLIP_NONE);
    if (!raster || raster->width <= 0 || raster->height <= 0) return;  // the texture source has said why
    // Both factors are 1 when the raster has the target's size. Otherwise the pieces stretch
    // together: a raster 100 wide on a target of 200 puts a piece at x 30 at 60 pixels from the
    // left.
    const float sx = static_cast<float>(target.w) / static_cast<float>(raster->width);
    const float sy = static_cast<float>(target.h) / static_cast<float>(raster->height);
    const Uint8 shownAlpha = ToByte(alpha);
    for (const RasterPiece& piece : raster->pieces) {
        const SDL_FRect placed{static_cast<float>(target.x) + static_cast<float>(piece.area.x) * sx,
                               static_cast<float>(target.y) + static_cast<float>(piece.area.y) * sy,
                               static_cast<float>(piece.area.w) * sx, static_cast<float>(piece.area.h) * sy};
        SDL_SetTextureColorMod(piece.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
        SDL_SetTextureAlphaMod(piece.texture, shownAlpha);
        // Copying without blending would ignore the alpha, so it needs an opaque piece and a full
        // alpha byte; 0.999 still rounds to 255.
        SDL_SetTextureBlendMode(piece.texture,
                                piece.opaque && shownAlpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer, piece.texture, nullptr, &placed);
        // The texture source shares its textures with the world: leave them untinted.
        SDL_SetTextureColorMod(piece.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(piece.texture, 255);
    }
}

void UiSystem::DrawLabel(SDL_Renderer* renderer, const TextLabel& label, const SDL_Rect& target, float scale,
                         float alpha) {
    const float shownAlpha = label.Color.a * alpha;
    if (shownAlpha <= 0.0f || label.Text.empty()) return;
    // Text is rasterised whole: letters taller than a window only cost memory.
    constexpr int kMostFontPixels = 2048;
    // The scale joins the canvas's factor and the frame's, so glyphs are rasterised at the size
    // they are drawn: 32 units at a scale of 3 make 96 pixels.
    const int pixelSize = std::clamp(ToPixels(label.FontSize * scale), 1, kMostFontPixels);
    const TextCache::Texture text = text_.Get(label, renderer, pixelSize, target.w);
    if (!text.texture) return;

    // Text longer than its room gets a negative margin and overhangs both sides equally: length
    // 140 in a room of 100 starts 20 before it.
    const auto centred = [](int start, int room, int length) {
        return SaturatingRound(double(start) + (double(room) - double(length)) * 0.5);
    };
    int x = centred(target.x, target.w, text.width);
    if (label.Alignment == TextAlignment::Left) x = target.x;
    if (label.Alignment == TextAlignment::Right) x = target.x + target.w - text.width;
    // Whole pixels keep the glyphs sharp.
    const SDL_Rect placed{x, centred(target.y, target.h, text.height), text.width, text.height};
    // The glyphs are rendered white, so the modulation alone colours them. It needs no reset, as
    // each label's texture is its own and is tinted again at every draw.
    SDL_SetTextureColorMod(text.texture, ToByte(label.Color.r), ToByte(label.Color.g), ToByte(label.Color.b));
    SDL_SetTextureAlphaMod(text.texture, ToByte(shownAlpha));
    SDL_RenderCopy(renderer, text.texture, nullptr, &placed);
}

}  // namespace engine
