#pragma once

#include <memory>

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every component class of the game that scene and template files can name, each
/// under the name it carries (`kTypeName`). The engine's own classes are in the registry from
/// its construction. Registering again does nothing.
void RegisterGameComponents(engine::ComponentRegistry& registry);

/// A registry of every class the game's scene files can name, the engine's own and the game's:
/// the one the game reads its scenes with.
std::unique_ptr<engine::ComponentRegistry> MakeGameRegistry();

}  // namespace game
