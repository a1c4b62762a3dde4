#pragma once
// What the event system tells UI components about pointers. A component receives an event by
// deriving from the matching handler; the event goes to the nearest object, from the one under
// the pointer up through its parents, that has an enabled component handling it.

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;        // -1 the mouse, 0.. touches by finger id
    glm::vec2 position{0.0f};  // screen pixels, origin at the bottom left
    glm::vec2 delta{0.0f};     // movement since the previous frame
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    float scrollDelta = 0.0f;
    SceneObject* pointerEnter = nullptr;  // the object under the pointer
    SceneObject* pointerPress = nullptr;  // the object that took the press
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Told at the press, before any drag: a scroll view stops coasting here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine::ui
