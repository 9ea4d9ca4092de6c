#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

/// A cave section: an upper and a lower wall, each shown in one of two variants, scrolling left.
/// Once its x is below AfterX_Return it returns to SpawnPositionX at a random height between
/// newYmin and newYmax with newly chosen variants. At its start the game's time scale is set to 1.
class CaveScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CaveScript";

    /// How much each AddDificullty narrows the height range at each end.
    static constexpr float kNarrowing = 0.25f;
    /// How much each AddDificullty adds to the time scale.
    static constexpr float kSpeedUp = 0.007f;

    /// World units per second of scaled game time.
    float MovementSpeed = 3.0f;
    float AfterX_Return = 0.0f;
    float SpawnPositionX = 0.0f;
    /// The two variants of the upper wall, indices 0 and 1.
    std::vector<engine::Ref<engine::Entity>> UpperStone;
    /// The two variants of the lower wall, indices 0 and 1.
    std::vector<engine::Ref<engine::Entity>> LowerStone;
    float newYmin = 0.0f;
    float newYmax = 0.0f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("MovementSpeed", &CaveScript::MovementSpeed), Field("AfterX_Return", &CaveScript::AfterX_Return),
            Field("SpawnPositionX", &CaveScript::SpawnPositionX), Field("UpperStone", &CaveScript::UpperStone),
            Field("LowerStone", &CaveScript::LowerStone), Field("newYmin", &CaveScript::newYmin),
            Field("newYmax", &CaveScript::newYmax));
    }

    /// Narrows the height range by kNarrowing at each end, from the next return on, and adds
    /// kSpeedUp to the time scale. Nothing keeps newYmin below newYmax.
    void AddDificullty();

    /// The upper variant shown, 0 or 1.
    int UpperVariant() const { return _i; }
    /// The lower variant shown, 0 or 1.
    int LowerVariant() const { return _x; }

    void OnStart() override;
    void OnFrame() override;

private:
    static constexpr int kVariants = 2;

    float DrawHeight() const;
    void DrawVariants();
    static bool HasBothVariants(const std::vector<engine::Ref<engine::Entity>>& variants);
    void ReportMissingVariants(const std::vector<engine::Ref<engine::Entity>>& variants, const char* wallName) const;
    // Activates variants[chosen] (refreshing its pieces when asked) and deactivates the other.
    void ShowVariant(const std::vector<engine::Ref<engine::Entity>>& variants, int chosen, bool refreshPieces);

    int _i = 0;
    int _x = 0;
};

}  // namespace game
