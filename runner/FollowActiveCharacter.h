#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace game {

/// Keeps its entity on the character in whichever form is out, the runner on land or the
/// swimmer in the water, after every frame step; its depth stays its own. The power-ups ride on
/// it: a magnet switched on just before a dive goes on pulling towards the swimmer.
class FollowActiveCharacter : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FollowActiveCharacter";

    void OnLateFrame() override;

private:
    engine::Ref<engine::Entity> followed_;
};

}  // namespace game
