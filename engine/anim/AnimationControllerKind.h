#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The asset kind of controller files, for AssetRef<AnimationControllerKind> settings.
struct AnimationControllerKind {
    static constexpr std::string_view kName = "animation controller";
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
};

}  // namespace engine
