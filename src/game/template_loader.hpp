#pragma once
// Creates a scene object from a template without stalling a frame, by way of the small
// additive loader scene "prefabLoader" whose first root object carries a TemplateLoader.
//
// One target per world serves every request (GameState::templateLoaderTarget), so requests must
// not overlap: the game makes one per station, while the train brakes.

#include <functional>

#include "platform/content/template.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Utilities {

class TemplateLoader : public engine::Component {
public:
    // The object this loader created.
    engine::Ref<engine::SceneObject> instance;

    // A sequence that creates an object from `tmpl` and calls `done` with it once created.
    static engine::Sequence LoadAsync(const engine::Template* tmpl,
                                      std::function<void(engine::SceneObject*)> done);

    // The same, handing over the created object's component of type T (null if it has none).
    template <class T>
    static engine::Sequence LoadAsync(const engine::Template* tmpl, std::function<void(T*)> done) {
        return LoadAsync(tmpl, [done = std::move(done)](engine::SceneObject* o) {
            done(o ? o->GetComponent<T>() : nullptr);
        });
    }

    static constexpr const char* kLoaderScene = "prefabLoader";

protected:
    void Awake() override;
};

}  // namespace Tollerby::Utilities
