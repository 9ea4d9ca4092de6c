#pragma once

#include <array>
#include <string_view>

namespace engine {

/// Asset kind of a material file under content/materials/: `AssetRef<MaterialKind>`.
struct MaterialKind {
    static constexpr std::string_view kName = "material";
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
};

}  // namespace engine
