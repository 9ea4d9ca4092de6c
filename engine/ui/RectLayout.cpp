/*
 * Finds an entity's rect by walking up to its outermost canvas, then placing level by level back
 * down in canvas units and scaling once at the end.
 */
#include "engine/ui/RectLayout.h"

#include <vector>

#include "engine/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect RectLayout::Place(const UiRect& parent) const {
    const Vec2 anchorLow = parent.min + parent.size * AnchorMin;
    const Vec2 anchorHigh = parent.min + parent.size * AnchorMax;
    const Vec2 size = (anchorHigh - anchorLow) + Size;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * Pivot + Offset;
    // Default settings in a 720 × 1200 parent at the origin: the pivot lands at (360, 600), so the
    // rect starts at (310, 550).
    return {pivotAt - size * Pivot, size};
}

std::optional<UiRect> RectLayout::FrameRect(const Entity& entity) {
    std::vector<const Entity*> chain;  // from the entity up to, not including, the outermost canvas
    const Canvas* canvas = nullptr;
    for (const Entity* e = &entity; e; e = e->Parent()) {
        // The walk goes on after a hit, so the outermost canvas wins.
        if (const auto* found = e->GetComponent<Canvas>()) canvas = found;
        chain.push_back(e);
    }
    if (!canvas) return std::nullopt;
    while (chain.back() != &canvas->GetEntity()) chain.pop_back();
    // The canvas fills its own UnitRect, so a RectLayout on it is not applied.
    chain.pop_back();

    UiRect rect = canvas->UnitRect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* layout = (*it)->GetComponent<RectLayout>()) rect = layout->Place(rect);
    return rect.Scaled(canvas->ScaleFactor());
}

}  // namespace engine
