#pragma once

struct SDL_Renderer;

namespace engine {

/// The fixed portrait reference the game draws to; the window shows it letterboxed.
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1200;

/// Something drawn over the world in reference pixels (x right, y down, 720 × 1200), after the
/// world and before the frame is shown. The user interface is one.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    /// Draws into the current render target of `renderer`, which is the reference-size frame.
    virtual void DrawScreen(SDL_Renderer* renderer) = 0;
};

}  // namespace engine
