/*
 * At its start, gives the entity's sprite one material drawn at random from a list, and changes
 * nothing if the renderer or the list is missing.
 */
#include "world/scenery/RandomMatScript.h"

#include <algorithm>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A short list still gives a random look among what it has, rather than none at all.
void RandomMatScript::OnStart() {
    const std::string where = GetEntity().Path() + ": RandomMatScript";
    auto* renderer = GetEntity().GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::LogWarning(where + " has no SpriteRenderer on its entity; no material is set");
        return;
    }
    const int listed = static_cast<int>(Materials.size());
    // Must leave before the draw below, which needs at least one entry to index.
    if (listed == 0) {
        engine::LogWarning(where + " has no Materials; the sprite keeps its own look");
        return;
    }
    if (listed < kChoices)
        engine::LogWarning(where + " lists " + std::to_string(listed) + " Materials, " + std::to_string(kChoices) +
                           " expected; choosing among those");
    // The smaller bound keeps a short list from being indexed past its end.
    const int k = engine::Random::Range(0, std::min(listed, kChoices));
    renderer->SetMaterial(Materials[k].path);
}

}  // namespace game
