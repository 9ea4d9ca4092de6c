#pragma once

#include "engine/Component.h"

namespace game {

/// Removes its own entity (with its children) when it runs into a cave wall.
class KillMeOnCave : public engine::Component {
public:
    void OnSolidBegin(const engine::SolidContact& contact) override;
};

}  // namespace game
