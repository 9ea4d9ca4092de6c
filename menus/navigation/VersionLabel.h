#pragma once

#include <string_view>

#include "engine/Component.h"

namespace game {

/// Writes "Version 1.0.0", the game's own version (level/GameBuild.h), into the TextLabel of its
/// entity at start; "Version unknown" in an engine that was told none.
class VersionLabel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VersionLabel";

    void OnStart() override;
};

}  // namespace game
