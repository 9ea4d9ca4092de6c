#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/settings/Settings.h"

namespace game {

/// A background tile that only scrolls left; a PutImageBack zone puts it back to SpawnPos.
class BackgroundMovement : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BackgroundMovement";

    /// World units per second of scaled game time.
    float MovementSpeed = 0.0f;
    /// The local x a PutImageBack zone puts this tile back to.
    float SpawnPos = 0.0f;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("MovementSpeed", &BackgroundMovement::MovementSpeed),
                              engine::Field("SpawnPos", &BackgroundMovement::SpawnPos));
    }

    void OnFrame() override { GetEntity().Translate({-MovementSpeed * engine::Time::Delta(), 0.0f, 0.0f}); }
};

}  // namespace game
