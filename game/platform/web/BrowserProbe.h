#pragma once

namespace engine {
class Engine;
}

namespace game::web {

/// The engine tiderun_probe answers about (null: none, it answers "{}").
void SetProbedEngine(engine::Engine* engine);

/// Notes one frame: the main thread's milliseconds inside the game's frame function, and the
/// scene active after it (a frame that changed the scene counts as a scene switch).
void NoteFrame(double milliseconds);

}  // namespace game::web
