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
/// screen) they do nothing.
class DesktopKeys {
public:
    /// Acts on this frame's key presses; false when the player asked to quit.
    static bool Handle(engine::Engine& engine, const engine::Input& input);
    /// The game went out of sight (the window hidden, minimised or left, the tab switched, the
    /// phone locked): a level in play pauses through its own pause, to be resumed only by the
    /// player. A level already paused, finished or lost, and any other scene, stay as they are.
    static void PauseLevelInPlay(engine::Engine& engine);
};

}  // namespace game
