#pragma once

#include <cstdint>

namespace engine {

/// Where the trigger-overlap pass last found a shape's body, so that a pass can tell the shapes
/// that moved since from those that did not (their overlaps cannot have changed).
struct OverlapMark {
    /// The body's transform at that pass, as Box2D holds it (position, then sine and cosine).
    float x = 0.0f;
    float y = 0.0f;
    float sine = 0.0f;
    float cosine = 1.0f;
    /// The shape's overlaps must be looked for afresh: it is new or rebuilt, its overlaps were
    /// forgotten, or it sat out a pass (its body switched off or dynamic).
    bool stale = true;
    /// The number of the last pass that found it moved (or stale).
    std::uint64_t movedInPass = 0;
};

}  // namespace engine
