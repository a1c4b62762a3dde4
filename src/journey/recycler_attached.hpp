#pragma once
// Attaches a scene object to the scrolling rail strip: from AttachTo on it moves along x with
// the strip and is removed (Die) once it has travelled `maxDistance`. Roadside scenery and the
// station left behind scroll this way. RecyclerManager moves every attached object after the
// frame's ticks, so they follow the strip's position after this frame's advance.

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

class ChunkRecycler;
class RecyclerManager;

class RecyclerAttached : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Travel after which the object is removed; 0 or less: never.
    float maxDistance = 0.0f;

    // ---- run-time ----------------------------------------------------------------------------
    // The strip it moves with; empty when detached.
    engine::Ref<ChunkRecycler> recycler;
    // The object's world position when it was attached.
    glm::vec3 offset{0.0f};
    // The strip's position at attaching plus the offset along the track.
    float position = 0.0f;

    // Starts moving with `target`. A positive posOffset puts the object behind its attach point
    // (it waits for the strip to catch up), a negative one further along. Activates the object.
    void AttachTo(ChunkRecycler& target, float posOffset);
    // Stops moving; the object is deactivated.
    void Detach();
    // The distance travelled since attaching (0 when detached).
    float Travelled() const;
    // Moves the object with the strip; removes it past maxDistance.
    void LateMove();
    // Removes the object: the base destroys it.
    virtual void Die();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class RecyclerManager;
    size_t managerIndex_ = SIZE_MAX;  // place in the manager's list, while registered
};

}  // namespace Tollerby
