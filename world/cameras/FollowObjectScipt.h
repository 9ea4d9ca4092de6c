#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

/// The level camera: after every frame step, copies the chosen coordinates of its target, the
/// vertical one only while its own height lies inside the band (when `Bounds` is on).
class FollowObjectScipt : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FollowObjectScipt";

    static constexpr float kResetDepth = 6.5f;

    bool FollowX = false;
    bool FollowY = false;
    bool FollowZ = false;
    engine::Ref<engine::Entity> ObjectToFollow;
    bool Bounds = false;
    float MaxY = 0.0f;
    float MinY = 0.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("FollowX", &FollowObjectScipt::FollowX), Field("FollowY", &FollowObjectScipt::FollowY),
            Field("FollowZ", &FollowObjectScipt::FollowZ), Field("ObjectToFollow", &FollowObjectScipt::ObjectToFollow),
            Field("Bounds", &FollowObjectScipt::Bounds), Field("MaxY", &FollowObjectScipt::MaxY),
            Field("MinY", &FollowObjectScipt::MinY));
    }

    void FollowYOnOff() { FollowY = !FollowY; }
    /// Puts the camera at (its x, 0, 6.5) at once.
    void ResetYAxis();
    void FocusObject(engine::Entity* Player) { ObjectToFollow = Player; }

    void OnLateFrame() override;
};

}  // namespace game
