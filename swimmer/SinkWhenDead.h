#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"

namespace game {

class GameManager;

/// On the swimmer: once the game manager reports the player dead, the body stops answering
/// pushes and sinks slowly where it is, down to `Floor`. The swimmer's forward push goes on after death; under a
/// camera that does not follow it (Endless) that push would carry the body across the screen
/// and out of the game-over picture.
class SinkWhenDead : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SinkWhenDead";

    engine::Ref<GameManager> _GameManager;
    /// How fast the body sinks once dead, world units per second of game time.
    float SinkSpeed = 0.6f;
    /// The height it comes to rest at; the bottom of the swimmer's band keeps it in view.
    float Floor = -9.3f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("_GameManager", &SinkWhenDead::_GameManager),
                              Field("SinkSpeed", &SinkWhenDead::SinkSpeed), Field("Floor", &SinkWhenDead::Floor));
    }

    /// The body has been made to sink.
    bool Sinking() const { return sinking_; }

    void OnFrame() override;

private:
    void Sink(engine::RigidBody& body);
    void Settle(engine::RigidBody& body);

    bool sinking_ = false;
};

}  // namespace game
