#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/settings/Settings.h"

namespace game {

/// A barracuda: swims straight along its own forward axis; its template's rotation points it.
class Barracuda_Script : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Barracuda_Script";

    float MovementSpeed = 0.0f;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("MovementSpeed", &Barracuda_Script::MovementSpeed));
    }

    void OnFrame() override { GetEntity().Translate({0.0f, 0.0f, MovementSpeed * engine::Time::Delta()}); }
};

}  // namespace game
