/*
 * Turns SDL's event queue into the engine's InputEvents. Poll drains the queue and gives each
 * event to Translate, whose Outcome decides its fate: Input joins the returned list, Dropped
 * vanishes, and Other goes to the caller's handler while the drain is still running. Controller
 * events branch off to TranslateController, which also opens and closes the devices. The open
 * handles live in one table keyed by SDL instance id, so a handle opened on arrival is closed on
 * removal or, at the latest, with the source itself.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

// Several keycodes fold into one Key, so the two Shift keys, or Return and keypad Enter, cannot be
// told apart afterwards. An empty result makes Translate pass the event to the handler.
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
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_w:
            return Key::W;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

// An empty result makes TranslateController drop the event; unlike an unknown key, it does not
// reach the handler.
std::optional<GamepadButton> GamepadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// Fields other than type and position keep InputEvent's defaults, so a caller must set the finger
// id after assigning the result, not before.
InputEvent Pointer(InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.type = type;
    event.position = Vec2(x, y);
    return event;
}

}  // namespace

// The controllers opened, by SDL instance id.
struct SdlInputSource::Controllers {
    // Owns one open reference per entry. Whoever closes a handle elsewhere must erase its entry
    // too, or the destructor closes it a second time.
    std::map<SDL_JoystickID, SDL_GameController*> open;
    ~Controllers() {
        for (auto& [id, controller] : open) SDL_GameControllerClose(controller);
    }
};

SdlInputSource::SdlInputSource(EventHandler otherEvents, SDL_Window* window)
    : otherEvents_(std::move(otherEvents)), controllers_(std::make_unique<Controllers>()), window_(window) {}

// Defined here because the unique_ptr can only delete Controllers where that type is complete.
SdlInputSource::~SdlInputSource() = default;

void SdlInputSource::SetWindowSize(int width, int height) {
    windowSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

Vec2 SdlInputSource::WindowSize() const {
    // The window is borrowed, not owned: it must outlive this source, since its size is asked for
    // again at each touch. A resize therefore counts from the next finger event on.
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
        // Made anew for each event, so no field of an earlier one leaks into the next.
        InputEvent translated;
        switch (Translate(event, translated)) {
            case Outcome::Input:
                events.push_back(translated);
                break;
            case Outcome::Dropped:
                break;
            case Outcome::Other:
                // The handler runs before Poll returns: with a key press queued ahead of a quit,
                // the handler hears the quit before the caller sees the key.
                if (otherEvents_) otherEvents_(event);
                break;
        }
    }
    return events;
}

SdlInputSource::Outcome SdlInputSource::Translate(const SDL_Event& event, InputEvent& out) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Outcome::Dropped;
            const Vec2 size = WindowSize();
            const auto type = event.type == SDL_FINGERDOWN ? InputEvent::Type::FingerDown
                              : event.type == SDL_FINGERUP ? InputEvent::Type::FingerUp
                                                           : InputEvent::Type::FingerMove;
            // SDL gives touches as fractions of the window: (0.5, 0.25) in a 720 by 1200 window
            // becomes (360, 300).
            out = Pointer(type, event.tfinger.x * size.x, event.tfinger.y * size.y);
            out.fingerId = static_cast<std::int64_t>(event.tfinger.fingerId);
            return Outcome::Input;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Tested before the button, so a click made up from a touch never reaches the handler
            // either.
            if (event.button.which == SDL_TOUCH_MOUSEID) return Outcome::Dropped;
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
            if (!key) return Outcome::Other;
            // Holding a known key yields a single KeyDown. Repeats of unknown keys have already
            // left for the handler above.
            if (event.key.repeat) return Outcome::Dropped;
            out.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            out.key = *key;
            return Outcome::Input;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return TranslateController(event, out);
        default:
            return Outcome::Other;
    }
}

// An added controller's `which` is a device index, every other controller event's an instance id.
SdlInputSource::Outcome SdlInputSource::TranslateController(const SDL_Event& event, InputEvent& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                LogWarning("a game controller could not be opened: " + std::string(SDL_GetError()));
                return Outcome::Dropped;
            }
            // Later events name the controller by instance id, so the table and the reported event
            // use that instead of the device index.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL announces a controller that was there at start-up once more: keep one handle.
            if (!controllers_->open.emplace(id, controller).second) SDL_GameControllerClose(controller);
            out.type = InputEvent::Type::GamepadAdded;
            out.gamepad = id;
            return Outcome::Input;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A controller missing from the table, such as one that failed to open, closes
            // nothing, yet its removal is still reported.
            if (auto it = controllers_->open.find(event.cdevice.which); it != controllers_->open.end()) {
                SDL_GameControllerClose(it->second);
                controllers_->open.erase(it);
            }
            out.type = InputEvent::Type::GamepadRemoved;
            out.gamepad = event.cdevice.which;
            return Outcome::Input;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::optional<GamepadButton> button = GamepadButtonOf(event.cbutton.button);
            if (!button) return Outcome::Dropped;
            out.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown
                                                              : InputEvent::Type::GamepadButtonUp;
            out.gamepad = event.cbutton.which;
            out.button = *button;
            return Outcome::Input;
        }
        default: {  // SDL_CONTROLLERAXISMOTION
            const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            // The right stick and the triggers end here.
            if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return Outcome::Dropped;
            out.type = InputEvent::Type::GamepadAxisMove;
            out.gamepad = event.caxis.which;
            out.axis = axis == SDL_CONTROLLER_AXIS_LEFTX ? GamepadAxis::LeftX : GamepadAxis::LeftY;
            // SDL's axes run from -32768 to 32767; full tilt either way is 1.
            out.value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            return Outcome::Input;
        }
    }
}

}  // namespace engine
