/*
 * Reads a saved gem count once at start-up and switches on that many child icons.
 */
#include "menus/navigation/MenuGemLoader.h"

#include <algorithm>

#include "engine/Entity.h"
#include "level/SavedProgress.h"

namespace game {

void MenuGemLoader::OnStart() {
    gems = SavedProgress::ReadInt(LevelNameMaxGems);
    const auto& icons = GetEntity().Children();
    // Keeps the loop within the children: a count of 7 with 3 icons shows 3, and -2 shows none.
    const int shown = std::clamp(gems, 0, static_cast<int>(icons.size()));
    for (int i = 0; i < shown; ++i) icons[static_cast<std::size_t>(i)]->SetActive(true);
}

}  // namespace game
