#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/render/MaterialKind.h"
#include "engine/settings/Settings.h"

namespace game {

/// Gives its entity's SpriteRenderer one of the first three Materials at random, at the start.
class RandomMatScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RandomMatScript";

    /// How many of the listed materials are ever chosen from.
    static constexpr int kChoices = 3;

    /// At least kChoices entries; any past the third are never chosen.
    std::vector<engine::AssetRef<engine::MaterialKind>> Materials;

    static constexpr auto Settings() { return engine::Fields(engine::Field("Materials", &RandomMatScript::Materials)); }

    void OnStart() override;
};

}  // namespace game
