#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the engine's own component classes (bodies and colliders, camera, sprites, particle
/// effects, sound players, animation controllers, the UI widgets and behaviours) with
/// `registry`. This file sits above every engine module so that none of them, the scene reader
/// included, has to know the others.
void RegisterBuiltInComponents(ComponentRegistry& registry);

}  // namespace engine
