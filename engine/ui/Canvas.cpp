/*
 * Keeps one process-wide list of canvases in creation order and relates canvas units to reference
 * pixels. A canvas joins in OnCreate and leaves in OnRemove or its destructor, whichever runs
 * first; listed_ turns the second Unlist into a no-op. UnitRect divides by the factor that
 * RectLayout::FrameRect multiplies back in.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {

// One engine runs at a time, so one list serves; removal takes canvases off it.
std::vector<Canvas*>& Listed() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

Canvas::~Canvas() { Unlist(); }

const std::vector<Canvas*>& Canvas::All() { return Listed(); }

void Canvas::OnCreate() {
    Listed().push_back(this);
    listed_ = true;
}

void Canvas::OnRemove() { Unlist(); }

void Canvas::Unlist() {
    if (!listed_) return;
    std::erase(Listed(), this);
    listed_ = false;
}

float Canvas::ScaleFactor() const {
    const auto* scaler = GetEntity().GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1.0f;
}

// With a factor of 2 the 720 × 1200 frame is 360 × 600 canvas units.
UiRect Canvas::UnitRect() const {
    const Vec2 frame(static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight));
    return {Vec2(0.0f), frame / ScaleFactor()};
}

bool Canvas::IsNested() const {
    for (const Entity* e = GetEntity().Parent(); e; e = e->Parent())
        if (e->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace engine
