#pragma once
// Marks a root object of a loaded scene that must survive when that scene is unloaded: the
// loader moves every marked object into the base scene, then removes the markers.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Scene;
}

class MoveToGameAfterLoad : public engine::Component {
public:
    // Moves every registered marker's object into `scene`, removes the markers, empties the list.
    static void Flush(engine::Scene& scene);
    // Moves this marker's object (with its children), then removes this marker.
    void MoveToScene(engine::Scene& scene);

    // Markers waiting in the current world.
    static size_t registeredCount();

protected:
    void Awake() override;
    void OnDestroy() override;
};
