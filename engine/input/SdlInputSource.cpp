/*
 * Drains SDL's event queue on each poll and gives every event one of three fates: returned as an
 * InputEvent, dropped, or passed to the handler. Poll runs the loop and Translate decides, writing
 * its out parameter only when it answers Input. Handler calls are made during the drain, so they
 * run before the caller sees the input events of the same poll.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <utility>

namespace engine {
namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_f:
            return Key::F;
        case SDLK_r:
            return Key::R;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

InputEvent Pointer(InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.type = type;
    event.position = Vec2(x, y);
    return event;
}

}  // namespace

SdlInputSource::SdlInputSource(EventHandler otherEvents, SDL_Window* window)
    : otherEvents_(std::move(otherEvents)), window_(window) {}

void SdlInputSource::SetWindowSize(int width, int height) {
    windowSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

// Asked afresh for each finger event while there is a window, so a resize counts from the next
// touch event on.
Vec2 SdlInputSource::WindowSize() const {
    if (!window_) return windowSize_;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return Vec2(static_cast<float>(width), static_cast<float>(height));
}

std::vector<InputEvent> SdlInputSource::Poll(std::uint64_t /*frame*/) {
    std::vector<InputEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputEvent translated;
        switch (Translate(event, translated)) {
            case Outcome::Input:
                events.push_back(translated);
                break;
            case Outcome::Dropped:
                break;
            case Outcome::Other:
                if (otherEvents_) otherEvents_(event);
                break;
        }
    }
    return events;
}

SdlInputSource::Outcome SdlInputSource::Translate(const SDL_Event& event, InputEvent& out) const {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Outcome::Dropped;
            const Vec2 size = WindowSize();
            const auto type = event.type == SDL_FINGERDOWN ? InputEvent::Type::FingerDown
                              : event.type == SDL_FINGERUP ? InputEvent::Type::FingerUp
                                                           : InputEvent::Type::FingerMove;
            // SDL gives touch positions as fractions of the window: (0.5, 0.25) in a 720 x 1200
            // window becomes (360, 300). Mouse positions already come in window coordinates and
            // are not scaled.
            out = Pointer(type, event.tfinger.x * size.x, event.tfinger.y * size.y);
            out.fingerId = static_cast<std::int64_t>(event.tfinger.fingerId);
            return Outcome::Input;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return Outcome::Dropped;
            // Tested after the made-up mouse check, so a click SDL derived from a touch never
            // reaches the handler, whatever its button.
            if (event.button.button != SDL_BUTTON_LEFT) return Outcome::Other;
            const auto type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            out = Pointer(type, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            return Outcome::Input;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return Outcome::Dropped;
            out = Pointer(InputEvent::Type::MouseMove, static_cast<float>(event.motion.x),
                          static_cast<float>(event.motion.y));
            return Outcome::Input;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyOf(event.key.keysym.sym);
            // This comes before the repeat test, so keys outside engine::Key reach the handler
            // with their repeats.
            if (!key) return Outcome::Other;
            // SDL keeps sending key-downs while a key is held; dropping the repeats leaves one
            // KeyDown for each press.
            if (event.key.repeat) return Outcome::Dropped;
            out.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            out.key = *key;
            return Outcome::Input;
        }
        default:
            return Outcome::Other;
    }
}

}  // namespace engine
