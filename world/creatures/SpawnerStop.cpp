#include "world/creatures/SpawnerStop.h"

#include "level/Tags.h"

namespace game {

// A spawner switched off stays off: its cove's entry gate, the one thing that switches it on,
// has fired already.
void SpawnerStop::OnTriggerBegin(const engine::TriggerContact& contact) {
    if (contact.otherEntity->CompareTag(Tags::kPlayer) && FishSpawner) FishSpawner->SetActive(false);
}

}  // namespace game
