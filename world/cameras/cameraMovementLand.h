#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Time.h"

namespace game {

/// A camera that drifts along its own x axis at a fixed speed, with no target.
class cameraMovementLand : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "cameraMovementLand";

    void OnFrame() override { GetEntity().Translate({speedAmt * engine::Time::Delta(), 0.0f, 0.0f}); }

private:
    float speedAmt = 15.0f;
};

}  // namespace game
