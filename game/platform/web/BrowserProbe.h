#pragma once

namespace engine {
class Engine;
}

namespace game::web {

/// The engine tiderun_probe answers about (null: none, it answers "{}").
void SetProbedEngine(engine::Engine* engine);

}  // namespace game::web
