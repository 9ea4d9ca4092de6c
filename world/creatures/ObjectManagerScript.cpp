#include "world/creatures/ObjectManagerScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace game {

void ObjectManagerScript::OnStart() { StartRoutine(spawner()); }

const engine::Template* ObjectManagerScript::TemplateFor(int roll) const {
    if (roll == 0) return SharkPrefab.get();
    if (roll <= 2) return SharkPrefabBB.get();
    return BarracudaPrefab.get();
}

float ObjectManagerScript::DrawHeight(bool ranges) const {
    if (ranges && DownRange && UpRange) return engine::Random::Range(DownRange->Position().y, UpRange->Position().y);
    return engine::Random::Range(kLowestSpawn, kHighestSpawn);
}

// The draws come in a fixed order each time: the wait, the template roll, the height.
engine::Routine ObjectManagerScript::spawner() {
    const bool ranges = useRanges;  // read once: the mode holds for the routine's whole life
    for (;;) {
        co_await engine::WaitSeconds{engine::Random::Range(0.0f, secToSpawn)};
        _randomNum = engine::Random::Range(0, 10);
        const engine::Template* chosen = TemplateFor(_randomNum);
        const float y = DrawHeight(ranges);
        if (!chosen) {
            engine::LogWarning(GetEntity().Path() + ": ObjectManagerScript has no template for roll " +
                               std::to_string(_randomNum) + "; nothing spawned");
            continue;
        }
        GetEngine().Instantiate(*chosen, {GetEntity().Position().x, y, kSpawnDepth});
    }
}

}  // namespace game
