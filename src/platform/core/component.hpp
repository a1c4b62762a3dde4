#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, in the order the engine calls it (all on the main thread):
//   Awake       once, when the component first exists on an object active in the hierarchy
//               (on AddComponent, on instantiation after every field of the template is set,
//               or on the object's first activation).
//   OnEnable    each time it becomes enabled and active in the hierarchy (after Awake).
//   Start       once, at the start of the next frame's tick phase, before its first Update.
//   Update      every frame, in the order components were enabled. A component that does not
//               override Update (or LateUpdate) never ticks, so thousands of plain components
//               (blocks, meshes) cost nothing per frame: one made by AddComponent or the
//               component registry is known not to from its type and never enters that tick
//               list (nor the start queue, with no Start of its own either: it counts as started
//               once enabled); any other is dropped the first time the empty base runs.
//               Overrides must not call the base Update/LateUpdate.
//   (sequences) resumed after every Update of the frame.
//   LateUpdate  every frame, after the sequences.
//   OnDisable   when disabled, deactivated in the hierarchy, or before destruction.
//   OnDestroy   once, at the end of the frame in which Destroy was called (only if it had awoken).
// Deactivating the scene object stops every sequence started on the component; disabling only
// the component does not. Components added or enabled during a tick are ticked from the next frame.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    // False while a template sets its fields, before it is on its object.
    bool isAttached() const { return owner_ != nullptr; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its scene object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    bool isDestroyPending() const { return destroyPending_; }

    // Starts a timed sequence owned by this component (see sequence.hpp). Refused, with a
    // developer line, when the scene object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();
    size_t runningSequenceCount() const { return sequenceSlots_.size(); }

    // The registered type name, for messages; set by the component registry.
    const std::string& typeName() const;

    // Bits that a few component types set in their constructors, so that finding them among an
    // object's components is a bit test instead of a dynamic_cast (see ComponentCast): for the
    // lookups that run on every object of a tree every frame, such as the UI's layout, hit tests
    // and drawing, or by a station on every block it takes. The UI toolkit's bits are in
    // platform/ui/ui_kinds.hpp, the renderer's in platform/gfx/gfx_kinds.hpp; the game's start
    // at kFirstGameKind.
    uint32_t kinds() const { return kinds_; }

protected:
    void AddKind(uint32_t kind) { kinds_ |= kind; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Sequencer;
    friend class ComponentRegistry;

    // Called by whoever makes a component of type T (AddComponent, the registry) before it is
    // attached: what T leaves to the empty base is known from the type, so the component never
    // waits in a list only to be dropped by the base. An override that is not public is not
    // seen here and counts as an override of its own, which is always safe.
    template <class T>
    void LearnCallbacksOf() {
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            wantsUpdate_ = false;
        if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            wantsLateUpdate_ = false;
        if constexpr (requires { requires std::is_same_v<decltype(&T::Start), void (Component::*)()>; })
            emptyStart_ = true;
    }
    // Starting it would do nothing: no Start of its own, nothing to tick.
    bool needsNoStart() const { return emptyStart_ && !wantsUpdate_ && !wantsLateUpdate_; }

    void AdoptSequence(uint32_t slot) { sequenceSlots_.push_back(slot); }
    void ForgetSequence(uint32_t slot);

    SceneObject* owner_ = nullptr;
    const std::string* typeName_ = nullptr;
    std::vector<uint32_t> sequenceSlots_;
    size_t updateIndex_ = SIZE_MAX;  // place in the world's Update list, when there
    size_t lateIndex_ = SIZE_MAX;    // place in the world's LateUpdate list, when there
    bool wantsUpdate_ = true;        // false once the empty base Update ran: it overrides nothing
    bool wantsLateUpdate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledInHierarchy_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool emptyStart_ = false;  // its type is known to have no Start of its own
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint32_t kinds_ = 0;
};

// The kind bits below this one are the engine's; the game numbers its own from here up.
inline constexpr uint32_t kFirstGameKind = 1u << 16;

// A type found by its kind bit declares `static constexpr uint32_t kKind` and `using Kinded` as
// itself, and calls AddKind(kKind) in its constructor; its subclasses inherit both and so are
// found by a dynamic_cast, as every other type is.
template <class T>
concept FoundByKind = std::is_same_v<typename T::Kinded, T> && requires {
    T::kKind;
};

// `c` as a T, or null when it is none.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (FoundByKind<T>)
        return c && (c->kinds() & T::kKind) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
