#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/settings/Settings.h"

namespace engine {

class RectLayout;

/// Gives a picture of a menu screen a little life: it sways around where its layout puts it and,
/// with a RiseSpeed, rises and starts again from below once it has risen RiseDistance (a bubble).
/// It moves the RectLayout on its own entity and changes nothing else. It counts unscaled frame
/// time, so it moves on whatever the time scale.
class FloatingDecoration : public Component {
public:
    static constexpr std::string_view kTypeName = "FloatingDecoration";

    /// How far it sways each way, canvas units (x right, y down).
    Vec2 Sway{0.0f, 12.0f};
    /// Seconds of one sway there and back.
    float SwayPeriod = 3.0f;
    /// Canvas units a second upwards; 0: it stays where it sways.
    float RiseSpeed = 0.0f;
    /// How far it rises before it starts again from its place.
    float RiseDistance = 600.0f;
    /// Seconds it is ahead of others, so that a row of them does not move as one.
    float Phase = 0.0f;

    static constexpr auto Settings() {
        return Fields(Field("Sway", &FloatingDecoration::Sway), Field("SwayPeriod", &FloatingDecoration::SwayPeriod),
                      Field("RiseSpeed", &FloatingDecoration::RiseSpeed),
                      Field("RiseDistance", &FloatingDecoration::RiseDistance),
                      Field("Phase", &FloatingDecoration::Phase));
    }

    void OnStart() override;
    void OnFrame() override;

    /// Where it is `seconds` after its start, away from where its layout puts it.
    Vec2 Displacement(double seconds) const;

private:
    RectLayout* layout_ = nullptr;
    Vec2 home_{};
    double elapsed_ = 0.0;
};

}  // namespace engine
