#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/settings/Settings.h"

namespace game {

/// Spawns sea creatures at its own x, at random heights and random intervals: one shark in ten,
/// two of the second shark kind, seven barracudas.
class ObjectManagerScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ObjectManagerScript";

    /// Heights drawn from without range markers.
    static constexpr float kLowestSpawn = -9.8f;
    static constexpr float kHighestSpawn = 9.8f;
    /// Depth of every creature: in front of the swimmer.
    static constexpr float kSpawnDepth = -5.0f;

    std::shared_ptr<const engine::Template> BarracudaPrefab;
    std::shared_ptr<const engine::Template> SharkPrefabBB;
    std::shared_ptr<const engine::Template> SharkPrefab;
    /// The longest random wait before a spawn; the wave markers rewrite it.
    float secToSpawn = 0.0f;
    bool useRanges = false;
    engine::Ref<engine::Entity> UpRange;
    engine::Ref<engine::Entity> DownRange;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("BarracudaPrefab", &ObjectManagerScript::BarracudaPrefab),
            Field("SharkPrefabBB", &ObjectManagerScript::SharkPrefabBB),
            Field("SharkPrefab", &ObjectManagerScript::SharkPrefab),
            Field("secToSpawn", &ObjectManagerScript::secToSpawn), Field("useRanges", &ObjectManagerScript::useRanges),
            Field("UpRange", &ObjectManagerScript::UpRange), Field("DownRange", &ObjectManagerScript::DownRange));
    }

    /// The template a roll of 0 to 9 chooses.
    const engine::Template* TemplateFor(int roll) const;
    int LastRoll() const { return _randomNum; }

    void OnStart() override;

private:
    engine::Routine spawner();
    float DrawHeight(bool ranges) const;

    int _randomNum = 0;
};

}  // namespace game
