/*
 * Caches one rendered texture per label, keyed by its serial, and owns those textures. Get
 * compares what the label shows now with what its entry was made from and calls Render on a
 * difference. Sweep drops entries whose label has died, which it sees through a weak pointer. A
 * returned texture is valid until the label's entry is remade, swept or cleared.
 */
#include "engine/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

int WrapAlignOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::~TextCache() { Clear(); }

TextCache::Texture TextCache::Get(const TextLabel& label, SDL_Renderer* renderer, int pixelSize, int wrapWidth) {
    // A negative wrap width becomes 0 here; cast to unsigned in Render it would turn into a huge
    // one.
    const Shown shown{label.Text, label.Bold, pixelSize, std::max(wrapWidth, 0), label.Alignment};
    Entry& entry = entries_[label.Serial()];
    // A new entry's weak pointer is empty and so counts as expired; this ties it to the label
    // before Sweep can see it.
    if (entry.life.expired()) entry.life = label.Life();
    if (entry.made && entry.shown == shown) return entry.texture;

    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    entry.shown = shown;
    entry.texture = Render(shown, renderer);
    // Set for an empty result too, so a label that could not be rendered is not tried again until
    // what it shows changes.
    entry.made = true;
    return entry.texture;
}

TextCache::Texture TextCache::Render(const Shown& shown, SDL_Renderer* renderer) {
    if (shown.text.empty()) return {};
    TTF_Font* font = fonts_.Get(shown.bold, shown.pixelSize);
    if (!font) return {};
    ++renders_;
    // The alignment is stored in the font, which labels of the same face and size share, so it is
    // set before each render.
    TTF_SetFontWrappedAlign(font, WrapAlignOf(shown.alignment));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, shown.text.c_str(), white, static_cast<Uint32>(shown.wrapWidth));
    if (!surface) {
        LogWarning("UI text: cannot render \"" + shown.text + "\": " + TTF_GetError());
        return {};
    }
    Texture made{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!made.texture) {
        LogWarning(std::string("UI text: cannot make a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    return made;
}

void TextCache::Sweep() {
    std::erase_if(entries_, [](const auto& item) {
        const Entry& entry = item.second;
        if (!entry.life.expired()) return false;
        // Entries hold plain pointers, so erasing one does not free its texture.
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
        return true;
    });
}

void TextCache::Clear() {
    for (auto& [serial, entry] : entries_)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    entries_.clear();
}

}  // namespace engine
