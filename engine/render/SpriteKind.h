#pragma once

#include <array>
#include <string_view>

namespace engine {

/// Asset kind of an image file drawn as a sprite: `AssetRef<SpriteKind>`.
struct SpriteKind {
    static constexpr std::string_view kName = "sprite";
    static constexpr std::array<std::string_view, 2> kExtensions{".svg", ".png"};
};

}  // namespace engine
