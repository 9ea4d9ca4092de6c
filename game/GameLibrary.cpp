// The game's component classes register themselves with the engine from here.
namespace game {
void RegisterGameComponents() {}
}  // namespace game
