#pragma once

#include <cstdint>

namespace engine {

class Renderer;
class SpriteBatch;
class TextureSource;
struct WorldView;

/// Where a drawable stands in the world pass: farther depth first (larger world z is farther),
/// then `order` ascending, then creation order.
struct DrawKey {
    float depth = 0.0f;
    int order = 0;
};

/// Something the renderer draws in the world pass, back to front with the others. Components
/// that draw (sprites, particle effects) show themselves while live and hide when not.
class WorldDrawable {
public:
    WorldDrawable();
    virtual ~WorldDrawable();
    WorldDrawable(const WorldDrawable&) = delete;
    WorldDrawable& operator=(const WorldDrawable&) = delete;

    /// This frame's place in the drawing order.
    virtual DrawKey GetDrawKey() const = 0;
    /// Adds this frame's quads to `batch`.
    virtual void DrawWorld(const WorldView& view, TextureSource& textures, SpriteBatch& batch) = 0;

    /// Increases with every drawable made: the last tie-break of the drawing order.
    std::uint64_t CreationNumber() const { return creationNumber_; }
    /// The renderer this drawable is shown in, or null.
    Renderer* ShownIn() const { return renderer_; }

protected:
    /// Enters `renderer`'s draw list (null: stays hidden). Showing twice is harmless.
    void Show(Renderer* renderer);
    /// Leaves the draw list it is in, if any.
    void Hide();

private:
    // The renderer whose draw list holds it sets and clears this as it adds and drops it.
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    std::uint64_t creationNumber_;
};

}  // namespace engine
