/*
 * Turns the frame's mouse or touch state into handler calls on scene objects. Update lays out the
 * canvases and runs Process per pointer, which raycasts, moves the hover, then handles press, drag
 * and release in that order, so a press and release within one frame can still click. What must
 * last between frames lives in pointers_, keyed by finger id, with -1 for the mouse. Press, drag,
 * click and scroll go to the nearest handler at or above the hit object. Pointers not seen in a
 * frame are ended and erased.
 */
#include "platform/ui/event_system.hpp"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <span>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

namespace {

template <class H>
H* HandlerOn(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    // The cast goes from the component to a handler interface, so a component takes part simply by
    // inheriting H.
    for (const auto& c : o->components())
        if (c->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(c.get())) return h;
    return nullptr;
}

// The nearest object from `o` up through its parents that handles H.
template <class H>
SceneObject* FindUp(SceneObject* o) {
    for (; o; o = o->parent())
        if (HandlerOn<H>(o)) return o;
    return nullptr;
}

// Calls every handler of H on the object (a button and a scale effect may share one object).
template <class H, class F>
void Execute(SceneObject* o, F&& f) {
    if (!o || !o->activeInHierarchy()) return;
    // Gathered before the first call, so a handler that adds or removes components does not
    // disturb the loop over components().
    std::vector<H*> hs;
    for (const auto& c : o->components())
        if (c->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
    for (H* h : hs) f(*h);
}

}  // namespace

Graphic* RaycastUi(const World& world, glm::vec2 p) {
    // Asked several times a frame: the few canvases are put in order on the stack.
    std::array<Canvas*, 16> onStack;
    std::vector<Canvas*> many;
    std::span<Canvas*> canvases(onStack);
    const size_t n = Canvas::CanvasesOf(world, canvases);
    // The count may exceed the span: with 20 canvases the 16 slots are too few, and the list is
    // fetched again as a vector.
    if (n > onStack.size()) {
        many = Canvas::CanvasesOf(world);
        canvases = many;
    } else {
        canvases = canvases.first(n);
    }
    // Walked from the back, so where canvases overlap the later one in the list wins.
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = canvases[i]->HitAt(p)) return g;
    return nullptr;
}

EventSystem* EventSystem::Current(const World& world) {
    const auto& systems = world.services().eventSystems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    world().services().eventSystems().push_back(this);
    world().input().SetPointerOverUi(this);
}

void EventSystem::OnDisable() {
    // Taken off the list first, so that Current below cannot hand back this one.
    std::erase(world().services().eventSystems(), this);
    if (world().input().pointerOverUi() == this) {
        EventSystem* other = Current(world());
        world().input().SetPointerOverUi(other);
    }
    // Hovered objects get their exit events while the pointer data they are passed still exists.
    for (auto& [id, s] : pointers_) SetHovered(s, nullptr);
    pointers_.clear();
}

std::optional<glm::vec2> EventSystem::PointerPosition(int id) const {
    const InputState& in = const_cast<EventSystem*>(this)->world().input();
    // A negative id means the mouse, which has a position at any time; a finger has one only while
    // its touch is listed.
    if (id < 0) return in.mousePosition();
    for (const Touch& t : in.touches())
        if (t.fingerId == id) return t.position;
    return std::nullopt;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const auto pos = PointerPosition(pointerId);
    if (!pos) return false;
    World& w = const_cast<EventSystem*>(this)->world();
    const int64_t frame = w.time().frameCount;
    auto it = overCache_.find(pointerId);
    // An answer is reused only for the same frame and the same position; a pointer moved within
    // the frame is tested again.
    if (it != overCache_.end() && it->second.first == frame && overCachePos_[pointerId] == *pos)
        return it->second.second;
    // The question can come before this frame's Update has laid the canvases out, so it is done
    // here before the raycast.
    Canvas::LayoutAll(w);
    const bool over = RaycastUi(w, *pos) != nullptr;
    overCache_[pointerId] = {frame, over};
    overCachePos_[pointerId] = *pos;
    return over;
}

SceneObject* EventSystem::HoveredObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.hovered.get();
}

// Moving from child A to child B of one panel sends exit to A and enter to B, and nothing to the
// panel. Both chains start at the innermost object, so inner objects are told before outer ones. A
// null target sends exit to the whole old chain.
void EventSystem::SetHovered(PointerState& s, SceneObject* target) {
    SceneObject* old = s.hovered.get();
    if (old == target) return;
    // Objects that stay under the pointer (the common ancestors) get neither exit nor enter.
    std::vector<SceneObject*> oldChain, newChain;
    for (SceneObject* o = old; o; o = o->parent()) oldChain.push_back(o);
    for (SceneObject* o = target; o; o = o->parent()) newChain.push_back(o);
    auto inChain = [](const std::vector<SceneObject*>& c, SceneObject* o) {
        return std::find(c.begin(), c.end(), o) != c.end();
    };
    // The new target is stored before any handler runs, so one that asks HoveredObject already
    // gets it, even during an exit.
    s.hovered.Reset(target);
    s.data.pointerEnter = target;
    for (SceneObject* o : oldChain) {
        // Whatever lies above a shared ancestor is shared too, so the walk can end here.
        if (inChain(newChain, o)) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (SceneObject* o : newChain) {
        if (inChain(oldChain, o)) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
}

void EventSystem::Process(int id, glm::vec2 pos, bool pressed, bool released, bool hovers) {
    PointerState& s = pointers_[id];
    s.seen = true;
    PointerEventData& d = s.data;
    d.pointerId = id;
    // A finger that is not down has no useful last position: its first delta would be measured
    // from (0, 0).
    d.delta = (s.down || hovers) ? pos - s.lastPosition : glm::vec2(0.0f);
    d.position = pos;
    s.lastPosition = pos;

    Graphic* hit = RaycastUi(world(), pos);
    SceneObject* hitObj = hit ? &hit->sceneObject() : nullptr;
    if (hovers || pressed || s.down) SetHovered(s, hitObj);

    if (pressed) {
        s.down = true;
        d.delta = glm::vec2(0.0f);
        d.pressPosition = pos;
        d.eligibleForClick = true;
        d.dragging = false;
        SceneObject* downObj = FindUp<IPointerDownHandler>(hitObj);
        // An element with only a click handler can still hold the press, though it gets no down
        // event. If a down handler is found, that object holds the press, and a click needs the
        // nearest click handler to be on the same object.
        SceneObject* press = downObj ? downObj : FindUp<IPointerClickHandler>(hitObj);
        s.press.Reset(press);
        d.pointerPress = press;
        Execute<IPointerDownHandler>(downObj, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // Looked up apart from the press, so a button can hold the press while a parent of it
        // takes the drag.
        SceneObject* dragObj = FindUp<IDragHandler>(hitObj);
        s.drag.Reset(dragObj);
        Execute<IInitializePotentialDragHandler>(
            dragObj, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }

    if (s.down && !pressed) {
        // Distance is taken from the press point, not from the last frame, so slow movement adds
        // up. With the default threshold of 10, a press at (100, 100) becomes a drag at (106,
        // 108), exactly 10 away.
        if (s.drag && !d.dragging && glm::length(pos - d.pressPosition) >= dragThreshold) {
            d.dragging = true;
            Execute<IBeginDragHandler>(s.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // The drag belongs to another element than the press: the press ends without a click.
            if (s.press.get() != s.drag.get()) {
                Execute<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                s.press.Reset();
                d.pointerPress = nullptr;
            }
        }
        // Also runs in the frame that began the drag, after OnBeginDrag; a pointer held still
        // sends nothing.
        if (d.dragging && d.delta != glm::vec2(0.0f))
            Execute<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (released && s.down) {
        SceneObject* press = s.press.get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Searched again from what is under the pointer now, so releasing elsewhere gives an up
        // but no click. A drag taken by the pressed object itself leaves the click possible.
        SceneObject* clickHere = FindUp<IPointerClickHandler>(hitObj);
        if (press && press == clickHere && d.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        if (d.dragging) Execute<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        // Cleared only after the up, click and end-drag calls, which read these fields and
        // references.
        s.down = false;
        d.dragging = false;
        d.eligibleForClick = false;
        s.press.Reset();
        s.drag.Reset();
        d.pointerPress = nullptr;
        // A lifted finger is over nothing any more, while the mouse stays where it is and keeps
        // its hover.
        if (!hovers) SetHovered(s, nullptr);
    }
}

void EventSystem::Update() {
    InputState& in = world().input();
    // Raycasts test the laid-out rectangles, so this comes before any Process call.
    Canvas::LayoutAll(world());
    for (auto& [id, s] : pointers_) s.seen = false;
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches())
            Process(t.fingerId, t.position, t.phase == Touch::Phase::Began, t.phase == Touch::Phase::Ended,
                    false);
    } else {
        Process(-1, in.mousePosition(), in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), true);
        if (in.scrollDelta() != 0.0f) {
            // Process has just created or updated this entry, so the scroll goes to what the mouse
            // hovers in this frame.
            PointerState& s = pointers_[-1];
            s.data.scrollDelta = in.scrollDelta();
            SceneObject* target = FindUp<IScrollHandler>(s.hovered.get());
            Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(s.data); });
        }
    }
    // Pointers that vanished without a release (a touch lost, the mouse left for touches).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        PointerState& s = it->second;
        if (!s.seen) {
            if (s.down) {
                // The press is closed with an up and, during a drag, an end of drag, but never a
                // click.
                Execute<IPointerUpHandler>(s.press.get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
                if (s.data.dragging)
                    Execute<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
            }
            SetHovered(s, nullptr);
            // erase returns the following entry, which keeps the loop valid.
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::ui
