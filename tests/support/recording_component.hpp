/*
 * Recorder's lifecycle overrides all go through Note, which appends "tag:call" to a journal that
 * several recorders can share. The journal is held by plain pointer and must outlive them,
 * OnDestroy included.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, for order tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    std::function<void(Recorder&)> onUpdate;  // runs inside Update
    std::function<void(Recorder&)> onEnable;  // runs inside OnEnable

    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        // Noted before the hook runs, so entries the hook causes follow this one; Update does the
        // same.
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

inline Recorder& AddRecorder(engine::SceneObject& o, Journal& j, std::string tag) {
    // The journal is attached only after AddComponent returns, so a lifecycle call made inside it
    // is not recorded.
    auto& r = o.AddComponent<Recorder>();
    r.journal = &j;
    r.tag = std::move(tag);
    return r;
}

}  // namespace testing_support
