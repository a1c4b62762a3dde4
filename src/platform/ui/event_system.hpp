#pragma once
// The UI event system: finds the topmost UI element under each pointer and delivers pointer
// down, up, enter, exit, click, drag (begin, drag, end) and scroll to it; answers whether a
// pointer is over UI, for the game's world input (it installs itself as the world input's
// IPointerOverUi while enabled).
//
// A click is a down and an up on the same element without a drag taken by another element in
// between. While touches exist the mouse is ignored (hosts often mirror the first finger into
// the mouse). Pointers are processed in this component's Update, once per frame.

#include <map>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/input/input_state.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine::ui {

class Graphic;

// The topmost raycast-target graphic under a screen point over every canvas of the world, or null.
Graphic* RaycastUi(const World& world, glm::vec2 screenPoint);

class EventSystem : public Component, public IPointerOverUi {
public:
    // Movement in pixels before a press turns into a drag.
    float dragThreshold = 10.0f;

    bool IsPointerOverUi(int pointerId) const override;
    // The object currently under a pointer (from this frame's processing), or null.
    SceneObject* HoveredObject(int pointerId) const;

    static EventSystem* Current(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerState {
        PointerEventData data;
        Ref<SceneObject> hovered, press, drag;
        glm::vec2 lastPosition{0.0f};
        bool down = false;
        bool seen = false;
    };
    void Process(int id, glm::vec2 pos, bool pressed, bool released, bool hovers);
    void SetHovered(PointerState& s, SceneObject* target);
    std::optional<glm::vec2> PointerPosition(int id) const;

    std::map<int, PointerState> pointers_;
    // Hit-test results of the current frame, so repeated questions cost one raycast.
    mutable std::map<int, std::pair<int64_t, bool>> overCache_;
    mutable std::map<int, glm::vec2> overCachePos_;
};

}  // namespace engine::ui
