#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

/// A zone in a cove that switches the cove's sea creature spawner off when the swimmer reaches
/// it, so the last creature comes in before the ramp out of the water. The first cove slows its
/// spawner through the swimmer's wave markers instead; a later cove's spawner is not the
/// swimmer's, so it is stopped here.
class SpawnerStop : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SpawnerStop";

    engine::Ref<engine::Entity> FishSpawner;

    static constexpr auto Settings() { return engine::Fields(engine::Field("FishSpawner", &SpawnerStop::FishSpawner)); }

    void OnTriggerBegin(const engine::TriggerContact& contact) override;
};

}  // namespace game
