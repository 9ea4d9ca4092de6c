#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/TextLabel.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;

/// The rendered texture of each label, made again only when what it shows changes: the text,
/// the face, the pixel size, the wrap width or the alignment. Text renders white; the label's
/// colour is applied as a tint when drawing, so a colour change or a fade costs nothing.
class TextCache {
public:
    /// A label's texture and its size in pixels.
    struct Texture {
        SDL_Texture* texture = nullptr;  ///< owned by the cache; null when there is nothing to draw
        int width = 0;                   ///< pixels
        int height = 0;                  ///< pixels
    };

    /// Renders with faces from `fonts`, which must outlive the cache.
    explicit TextCache(FontLibrary& fonts) : fonts_(fonts) {}
    /// Destroys every texture; the renderer must still exist.
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture of `label` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
    /// breaks). An empty texture for empty text or when there is no font.
    Texture Get(const TextLabel& label, SDL_Renderer* renderer, int pixelSize, int wrapWidth);
    /// Drops the textures of labels that no longer exist.
    void Sweep();
    /// Destroys every texture; call before the renderer goes away.
    void Clear();
    /// How many label textures have been rendered since the cache was made.
    std::uint64_t RenderCount() const { return renders_; }

private:
    struct Shown {
        std::string text;
        bool bold = false;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Center;
        bool operator==(const Shown&) const = default;
    };
    struct Entry {
        std::weak_ptr<const char> life;
        Shown shown;
        Texture texture;
        bool made = false;  // `texture` shows `shown` (null when it had nothing to show)
    };

    Texture Render(const Shown& shown, SDL_Renderer* renderer);

    FontLibrary& fonts_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // by label serial
    std::uint64_t renders_ = 0;
};

}  // namespace engine
