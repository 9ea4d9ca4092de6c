#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// One property of the animated entity, or of one of its descendants, keyed over a clip.
/// Keys are sorted by time; between keys numeric properties move linearly (`Sample`), while
/// `active` and `sprite` hold each key's value until the next key (`StepKey`). Before the
/// first key a track shows the first key, after the last key the last one.
struct AnimationTrack {
    /// What the track keys. Transform properties are local to the target's parent.
    enum class Property { Active, Position, Scale, Rotation, Sprite, Color, Alpha };

    /// Names from the animated entity down ("Panel/Title"); "" is the animated entity itself.
    std::string path;
    Property property = Property::Position;
    /// Key times in seconds from the start of the clip, in ascending order.
    std::vector<float> times;
    /// One value per key: x, y, z for position, scale and rotation (Euler degrees); r, g, b, a
    /// for colour; x alone for alpha and for active (0 or 1). Empty for sprite tracks.
    std::vector<glm::vec4> values;
    /// One content path per key, for sprite tracks only.
    std::vector<std::string> sprites;

    /// The value at `time`, linear between the two keys around it. Asserts on a sprite track.
    glm::vec4 Sample(float time) const;
    /// The index of the last key at or before `time` (0 before the first key).
    std::size_t StepKey(float time) const;
    /// Whether the property jumps from key to key instead of moving between them.
    bool IsStepped() const { return property == Property::Active || property == Property::Sprite; }
    /// Whether the property is written through the target's AnimationTarget component.
    bool KeysLook() const {
        return property == Property::Sprite || property == Property::Color || property == Property::Alpha;
    }
};

}  // namespace engine
