#pragma once

#include <SDL_rect.h>

#include "engine/Math.h"
#include "engine/render/ScreenLayer.h"

namespace engine {

/// How world units map onto the drawn frame for one frame: an orthographic view centred on
/// `center`. World y is up, screen y is down. A camera's own view maps onto the 720 × 1200
/// reference frame; the renderer moves it onto the surface it draws (OnTarget).
struct WorldView {
    Vec2 center{0.0f, 0.0f};
    /// Target pixels per world unit.
    float pixelsPerUnit = kReferenceHeight / 20.0f;
    /// Where the reference frame lies on the target.
    FrameMapping frame;

    /// The view that shows `viewHeight` world units from top to bottom, centred on `center`.
    static WorldView Centered(Vec2 center, float viewHeight) {
        return WorldView{center, kReferenceHeight / viewHeight, FrameMapping{}};
    }
    /// The same view drawn where `target` puts the reference frame.
    WorldView OnTarget(const FrameMapping& target) const {
        return WorldView{center, pixelsPerUnit / frame.scale * target.scale, target};
    }
    /// A world point in target pixels (reference pixels for a camera's own view).
    Vec2 ToScreen(Vec2 world) const {
        return {frame.origin.x + kReferenceWidth * 0.5f * frame.scale + (world.x - center.x) * pixelsPerUnit,
                frame.origin.y + kReferenceHeight * 0.5f * frame.scale - (world.y - center.y) * pixelsPerUnit};
    }
    /// A target pixel in world units (on the plane of the view).
    Vec2 ToWorld(Vec2 screen) const {
        return {center.x + (screen.x - frame.origin.x - kReferenceWidth * 0.5f * frame.scale) / pixelsPerUnit,
                center.y - (screen.y - frame.origin.y - kReferenceHeight * 0.5f * frame.scale) / pixelsPerUnit};
    }
    /// Whether a rectangle of target pixels touches the frame.
    bool Touches(const SDL_FRect& r) const {
        return r.x + r.w >= frame.origin.x && r.x <= frame.origin.x + frame.Width() && r.y + r.h >= frame.origin.y &&
               r.y <= frame.origin.y + frame.Height();
    }
    /// Whether a square of `halfExtent` target pixels around target point `p` touches the frame.
    bool Overlaps(Vec2 p, float halfExtent) const {
        return p.x + halfExtent >= frame.origin.x && p.x - halfExtent <= frame.origin.x + frame.Width() &&
               p.y + halfExtent >= frame.origin.y && p.y - halfExtent <= frame.origin.y + frame.Height();
    }
};

}  // namespace engine
