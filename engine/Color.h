#pragma once

#include <cstdint>

namespace engine {

/// A colour with straight (not premultiplied) alpha, each channel from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
    /// From 0xRRGGBBAA.
    static constexpr Color Hex(std::uint32_t rgba) {
        return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                (rgba & 0xFF) / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
