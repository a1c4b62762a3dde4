#pragma once
// Whether the player's finger or mouse is on the UI, so world taps and camera drags ignore it.

struct UiInput {
    // True if any current touch, or pointer -1, 0 or 1, is over a UI element.
    static bool IsTouchOnUi();
};
