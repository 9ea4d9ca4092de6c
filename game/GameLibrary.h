#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every component class of the game that scene and template files can name, each
/// under the name it carries (`kTypeName`). The engine's own classes are in the registry from
/// its construction. Registering again does nothing.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
