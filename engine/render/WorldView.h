#pragma once

#include "engine/Math.h"
#include "engine/render/ScreenLayer.h"

namespace engine {

/// How world units map onto the 720 × 1200 reference frame for one drawn frame: an orthographic
/// view centred on `center`. World y is up, reference y is down.
struct WorldView {
    Vec2 center{0.0f, 0.0f};
    float pixelsPerUnit = kReferenceHeight / 20.0f;

    /// The view that shows `viewHeight` world units from top to bottom, centred on `center`.
    static WorldView Centered(Vec2 center, float viewHeight) {
        return WorldView{center, kReferenceHeight / viewHeight};
    }
    /// A world point in reference pixels.
    Vec2 ToReference(Vec2 world) const {
        return {kReferenceWidth * 0.5f + (world.x - center.x) * pixelsPerUnit,
                kReferenceHeight * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    /// A reference pixel in world units (on the plane of the view).
    Vec2 ToWorld(Vec2 reference) const {
        return {center.x + (reference.x - kReferenceWidth * 0.5f) / pixelsPerUnit,
                center.y - (reference.y - kReferenceHeight * 0.5f) / pixelsPerUnit};
    }
    /// Whether a square of `halfExtent` pixels around reference point `p` touches the frame.
    static bool Overlaps(Vec2 p, float halfExtent) {
        return p.x + halfExtent >= 0.0f && p.x - halfExtent <= kReferenceWidth && p.y + halfExtent >= 0.0f &&
               p.y - halfExtent <= kReferenceHeight;
    }
};

}  // namespace engine
