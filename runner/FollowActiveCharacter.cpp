#include "runner/FollowActiveCharacter.h"

#include "engine/Engine.h"
#include "level/Tags.h"

namespace game {

// The forms swap only at the water's gates: the last one found is asked first.
void FollowActiveCharacter::OnLateFrame() {
    engine::Entity* character = followed_.Get();
    if (!character || !character->ActiveInHierarchy()) {
        character = GetEngine().FindWithTag(Tags::kPlayer);
        followed_ = character;
    }
    if (!character) return;
    const engine::Vec3 at = character->Position();
    GetEntity().SetPosition({at.x, at.y, GetEntity().Position().z});
}

}  // namespace game
