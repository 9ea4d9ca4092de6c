#pragma once

#include "engine/ui/FocusNavigator.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace game {

/// What keys and game controllers do beside the on-screen buttons. Back is Escape, a phone's
/// back key or a controller's B.
///
/// - In a level (a scene with an InGameMenu): Back and a controller's Start pause and resume,
///   but open no pause over a finished or lost level; R replays.
/// - In a cut scene: Space, Enter, a controller's A or a tap anywhere off the buttons turn the
///   page as the Next button does; Back skips to where the cut scene's end leads.
/// - In a menu: Back presses the way back of the screen on top when it marks one (a
///   BackButton), else steps back, closing the story panel or the credits, and quits from the
///   home screen.
/// - Elsewhere (the loading screen) they do nothing.
/// - An open options screen comes first: Back closes its question or the screen itself, and
///   nothing else happens until it is closed.
///
/// The menus' buttons are also reached with a focus (the UI's FocusNavigator) bound to the
/// arrows, Tab, Enter and Space and to the controller's d-pad, stick and A; it is kept out of
/// play and out of the cut scenes, where those keys steer the character or turn the page.
class DesktopKeys {
public:
    /// Acts on this frame's key presses; false when the player asked to quit.
    static bool Handle(engine::Engine& engine, const engine::Input& input);
    /// The game went out of sight (the window hidden, minimised or left, the tab switched, the
    /// phone locked): a level in play pauses through its own pause, to be resumed only by the
    /// player. A level already paused, finished or lost, and any other scene, stay as they are.
    static void PauseLevelInPlay(engine::Engine& engine);
    /// The keys and buttons that move and press the focus.
    static engine::FocusBindings FocusBindings();
    /// Whether the focus may be used in the running scene: a menu, or a level that is paused,
    /// finished or lost; not a cut scene.
    static bool FocusAllowed(engine::Engine& engine);
};

}  // namespace game
