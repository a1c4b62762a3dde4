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
    // The object's world position when it was attached.
    glm::vec3 offset{0.0f};
    // The strip's position at attaching plus the offset along the track.
    float position = 0.0f;

    // Starts moving with `target`. A positive posOffset puts the object behind its attach point
    // (it waits for the strip to catch up), a negative one further along. Activates the object.
    void AttachTo(ChunkRecycler& target, float posOffset);
    // Stops moving; the object is deactivated.
    void Detach();
    // The strip it moves with; null when detached or once the strip is gone. Only AttachTo and
    // Detach change it, so the manager hears of every change.
    ChunkRecycler* strip() const { return recycler_.get(); }
    // The distance travelled since attaching (0 when detached).
    float Travelled() const;
    // Moves the object with the strip; removes it past maxDistance. Does nothing when neither the
    // strip nor the object (nor anything above it) has moved since it last placed it: placing
    // again would write the same position and find the same distance (an object past its
    // distance died at that placement), so a standing train costs its scenery next to nothing.
    void LateMove() {
        const ChunkRecycler* r = recycler_.get();
        engine::Transform::ParentMatrix parent;
        if (r && !StillPlaced(r->position)) Place(r->position, parent);
    }
    // Removes the object: the base destroys it.
    virtual void Die();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class RecyclerManager;

    // The transform's version alone tells whether anyone moved it or anything above it: the
    // placement read the parent's matrices, which leaves them clean, and the first move of the
    // parent or of any ancestor after that reaches this transform and bumps its version.
    // `at` is the strip's position.
    bool StillPlaced(float at) const {
        return placed_ && at == placedAt_ && transform_->version() == placedVersion_;
    }
    // Places the object for the strip at `at`, reading its parent's matrix through `parent`;
    // true when it went past its distance and died. Inline: the manager places every attached
    // object each frame the train runs.
    bool Place(float at, engine::Transform::ParentMatrix& parent) {
        engine::Transform& t = *transform_;
        const float travelled = at - position;
        t.SetPosition(offset + glm::vec3(travelled, 0.0f, 0.0f), parent);
        placed_ = true;
        placedAt_ = at;
        placedVersion_ = t.version();
        if (!(maxDistance > 0.0f && travelled > maxDistance)) return false;
        Die();
        return true;
    }

    engine::Ref<ChunkRecycler> recycler_;
    size_t managerIndex_ = SIZE_MAX;  // place in the manager's list, while registered
    // Whether its transform counts its changes in the manager's counter (another owner may
    // count them already; the manager then looks at this object every frame).
    bool watched_ = false;
    // What the last placement saw: the strip's position and the transform's version right
    // after it. Not placed since it was attached: placed_ is false. The transform is set at
    // attaching.
    engine::Transform* transform_ = nullptr;
    bool placed_ = false;
    float placedAt_ = 0.0f;
    uint64_t placedVersion_ = 0;
};

}  // namespace Tollerby
