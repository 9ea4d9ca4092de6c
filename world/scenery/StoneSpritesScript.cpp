#include "world/scenery/StoneSpritesScript.h"

#include "engine/Random.h"

namespace game {

// A piece removed from the scene still takes its roll, so the pieces after it keep the draws
// they would have had.
void StoneSpritesScript::ChangeSprites() {
    for (const auto& piece : Sprites) {
        _x = engine::Random::Range(0, 2);
        if (piece) piece->SetActive(_x == 1);
    }
}

}  // namespace game
