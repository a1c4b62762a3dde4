#pragma once
// Attaches a scene object to the scrolling rail strip: from AttachTo on it moves along x with
// the strip and is removed (Die) once it has travelled `maxDistance`. Roadside scenery and the
// station left behind scroll this way. RecyclerManager moves every attached object after the
// frame's ticks, so they follow the strip's position after this frame's advance.

#include <cstdint>
#include <glm/vec3.hpp>

#include "journey/chunk_recycler.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace Tollerby {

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
    // Moves the object with the strip; removes it past maxDistance. Does nothing when neither the
    // strip nor the object (nor its parent) has moved since it last placed it: placing again
    // would write the same position and find the same distance (an object past its distance died
    // at that placement), so a standing train costs its scenery next to nothing.
    void LateMove() {
        const ChunkRecycler* r = recycler.get();
        if (r && !StillPlaced(*r)) Place(*r);
    }
    // Removes the object: the base destroys it.
    virtual void Die();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class RecyclerManager;

    bool StillPlaced(const ChunkRecycler& r) const {
        const engine::Transform* t = placedTransform_;
        if (!t || r.position != placedAt_ || t->version() != placedVersion_) return false;
        const engine::Transform* parent = t->parent();
        return (parent ? parent->version() : 0) == placedParentVersion_;
    }
    void Place(const ChunkRecycler& r);

    size_t managerIndex_ = SIZE_MAX;  // place in the manager's list, while registered
    // What the last placement saw: the strip's position and the versions of the object's
    // transform and of its parent's right after it. Any move of either bumps its version (the
    // placement cleaned the parent's matrices, so a move further up reaches it too). No
    // transform: not placed since it was attached.
    engine::Transform* placedTransform_ = nullptr;
    float placedAt_ = 0.0f;
    uint64_t placedVersion_ = 0;
    uint64_t placedParentVersion_ = 0;
};

}  // namespace Tollerby
