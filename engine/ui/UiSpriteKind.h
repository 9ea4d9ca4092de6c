#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The kind of content file a UI image shows: a sprite, as SVG or PNG.
struct UiSpriteKind {
    static constexpr std::string_view kName = "sprite";                             ///< how scene errors name it
    static constexpr std::array<std::string_view, 2> kExtensions{".svg", ".png"};  ///< the file types accepted
};

}  // namespace engine
