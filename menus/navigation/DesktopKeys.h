#pragma once

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace game {

/// The keys a desktop player has beside the on-screen buttons. In a level (a scene with an
/// InGameMenu): R replays, Esc pauses and resumes, but
/// opens no pause over a finished or lost level. In a menu: Esc steps back, closing the story
/// panel or the credits, and quits from the home screen. Elsewhere (a cut scene, the loading
/// screen) they do nothing. An open options screen comes first: Esc closes its question or
/// the screen itself, and R does nothing until it is closed.
class DesktopKeys {
public:
    /// Acts on this frame's key presses; false when the player asked to quit.
    static bool Handle(engine::Engine& engine, const engine::Input& input);
};

}  // namespace game
