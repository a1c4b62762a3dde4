#pragma once
// Turns SDL events into the frame's InputState: mouse buttons, position and wheel, touches
// (so pinches work on touch screens), and keys. Positions become drawable pixels with the
// origin at the bottom left. The primary pointer follows the mouse, and SDL reports the first
// touch as the mouse too.

#include <string>

union SDL_Event;

namespace engine {

class InputState;

struct PointerMapping {
    int drawableWidth = 1;
    int drawableHeight = 1;
    float pixelsPerPoint = 1.0f;  // drawable pixels per window point (high DPI)
};

// Applies one event to the input; false when the event is not an input event.
bool ApplySdlInputEvent(const SDL_Event& event, InputState& input, const PointerMapping& mapping);

// The key name game code asks for: SDL's key name in lower case ("a", "space", "f12", "escape").
std::string KeyNameFor(int sdlKeycode);

}  // namespace engine
