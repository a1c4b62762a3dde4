/*
 * Translates single SDL events into calls on InputState, converting mouse and touch positions to
 * drawable pixels with y pointing up. The return value tells the caller whether the event was an
 * input event.
 */
#include "platform/window/sdl_input.hpp"

#include <SDL.h>

#include <cctype>

#include "platform/input/input_state.hpp"

namespace engine {
namespace {

// The right button is 1 and the middle one 2, unlike SDL's own numbering, where middle comes
// before right.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL counts y down from the top in window points. With 2 pixels per point and a drawable height
// of 1200, the point (100, 50) becomes (200, 1100).
glm::vec2 FromWindowPoint(int x, int y, const PointerMapping& m) {
    return {static_cast<float>(x) * m.pixelsPerPoint,
            static_cast<float>(m.drawableHeight) - static_cast<float>(y) * m.pixelsPerPoint};
}

}  // namespace

std::string KeyNameFor(int sdlKeycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    // The unsigned cast matters for non-ASCII names: passing a negative char to tolower is
    // undefined.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool ApplySdlInputEvent(const SDL_Event& e, InputState& input, const PointerMapping& m) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            input.SetMousePosition(FromWindowPoint(e.motion.x, e.motion.y, m));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            input.SetMousePosition(FromWindowPoint(e.button.x, e.button.y, m));
            const int b = ButtonIndex(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.PressMouse(b);
            else
                input.ReleaseMouse(b);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Uses the fractional scroll amount when there is one and the whole steps otherwise.
            const float dy = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            input.AddScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Touch t;
            t.fingerId = static_cast<int>(e.tfinger.fingerId);
            // Touch positions arrive as 0..1 fractions of the window, so they scale by the
            // drawable size and not by pixelsPerPoint. On 800 by 600, (0.25, 0.25) becomes (200,
            // 450).
            t.position = {e.tfinger.x * static_cast<float>(m.drawableWidth),
                          (1.0f - e.tfinger.y) * static_cast<float>(m.drawableHeight)};
            t.phase = e.type == SDL_FINGERDOWN ? Touch::Phase::Began
                      : e.type == SDL_FINGERUP ? Touch::Phase::Ended
                                               : Touch::Phase::Moved;
            input.SetTouch(t);
            return true;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is ignored so that a held key counts as one press, but the event is
            // still reported as handled.
            if (!e.key.repeat) input.PressKey(KeyNameFor(e.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            input.ReleaseKey(KeyNameFor(e.key.keysym.sym));
            return true;
        default:
            return false;
    }
}

}  // namespace engine
