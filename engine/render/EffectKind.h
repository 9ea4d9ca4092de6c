#pragma once

#include <array>
#include <string_view>

namespace engine {

/// Asset kind of a particle effect file under content/effects/: `AssetRef<EffectKind>`.
struct EffectKind {
    static constexpr std::string_view kName = "effect";
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
};

}  // namespace engine
