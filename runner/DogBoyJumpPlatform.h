#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace game {

/// A jump force for the dog boy, kept on a platform for scene content that wants one; no code
/// of the game asks it.
class DogBoyJumpPlatform : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DogBoyJumpPlatform";

    float JumpForce = 40.0f;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("JumpForce", &DogBoyJumpPlatform::JumpForce));
    }

    float GetJumpForce() const { return JumpForce; }
};

}  // namespace game
