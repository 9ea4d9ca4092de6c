#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every component class that scene and template files can name — the engine's own
/// and the game's — with the names the files use. Safe to call more than once.
void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace game
