#pragma once
// Scene objects kept for another use instead of being destroyed and built again, for what is made
// and thrown away many times a minute (a reward flying to its counter). One pool keeps one kind of
// object; it is a component, so what it lends out can hold a Ref to it.
//
// The life of a kept object:
//   Release(o)    in place of Destroy(o). Until the frame's end the object stays as it is, as a
//                 destroyed one would: drawn this frame, found, still in its tick lists (whoever
//                 releases it has stopped what it started). In the EndOfFrame phase, before the
//                 frame's destroys, it moves under the pool's holder, a switched-off root of the
//                 pool's scene: it is off (OnDisable; its sequences stop) and out of its layer,
//                 which walkers of that layer see just as they would after a destroy.
//   Take(parent)  moves a kept object back as the last child of `parent`, where a new instance
//                 would go, and so switches it on: OnEnable runs again, Awake and Start do not
//                 (they ran at its first use), so whatever its last use changed is the taker's to
//                 set again. Null when nothing is kept, or during an activation walk (a move made
//                 there would wait for the walk's end): the caller then builds a new one.
// Refs to a kept object stay valid. The pool destroys what it keeps when it goes itself, and a
// pool switched off destroys what is released to it, as Destroy would.

#include <cstddef>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class SceneObject;

class ObjectPool : public Component {
public:
    SceneObject* Take(SceneObject& parent);
    void Release(SceneObject& object);
    // Objects switched off and waiting for a Take.
    size_t keptCount() const { return kept_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchOffReleased();
    SceneObject* Holder();

    std::vector<Ref<SceneObject>> released_;  // this frame's, still on
    std::vector<Ref<SceneObject>> kept_;
    Ref<SceneObject> holder_;
    int hook_ = 0;
};

}  // namespace engine
