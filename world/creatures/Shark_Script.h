#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/settings/Settings.h"

namespace game {

/// A shark: turns to face the player for 2 to 4.5 seconds, then charges in a straight line with a
/// growl, and is removed 8 seconds after it appeared.
class Shark_Script : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Shark_Script";

    static constexpr float kShortestAim = 2.0f;
    static constexpr float kLongestAim = 4.5f;
    static constexpr float kLifetime = 8.0f;

    float MovementSpeed = 0.0f;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("MovementSpeed", &Shark_Script::MovementSpeed));
    }

    bool IsCharging() const { return _run; }

    void OnStart() override;
    void OnFrame() override;

private:
    engine::Routine chaseForward();

    engine::Ref<engine::Entity> _playerLocation;
    engine::SoundPlayer* _audioSource = nullptr;
    bool _run = false;
    engine::Entity* _parrentT = nullptr;
};

}  // namespace game
