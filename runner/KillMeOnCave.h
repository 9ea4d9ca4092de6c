#pragma once

#include <string_view>

#include "engine/Component.h"

namespace game {

/// Removes its own entity (with its children) when it runs into a cave wall.
class KillMeOnCave : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "KillMeOnCave";
    void OnSolidBegin(const engine::SolidContact& contact) override;
};

}  // namespace game
