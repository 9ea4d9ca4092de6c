#include "world/creatures/Shark_Script.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "level/Tags.h"

namespace game {

void Shark_Script::OnStart() {
    _playerLocation = GetEngine().FindWithTag(Tags::kPlayer);
    _parrentT = &GetEntity();  // every entity has a placement, so the search ends on the shark itself
    _audioSource = GetEntity().GetComponent<engine::SoundPlayer>();
    StartRoutine(chaseForward());
    _parrentT->Remove(kLifetime);
}

engine::Routine Shark_Script::chaseForward() {
    co_await engine::WaitSeconds{engine::Random::Range(kShortestAim, kLongestAim)};
    _run = true;
    if (_audioSource) _audioSource->Play();
}

// With no player found at the start, the shark keeps the heading it was spawned with.
void Shark_Script::OnFrame() {
    engine::Entity& self = GetEntity();
    if (!_run) {
        if (_playerLocation) self.LookAt(_playerLocation->Position(), engine::kUp);
        return;
    }
    self.Translate({0.0f, 0.0f, MovementSpeed * engine::Time::Delta()});
}

}  // namespace game
