#pragma once
// The walk and the local waits of a walking unit, as small state machines that a timed
// sequence advances once per frame:
//
//     Walk walk(unit, WalkSurface::Of(station), WalkTarget::At(p));
//     while (walk.Advance()) co_await engine::NextFrame{};
//
// Advance runs everything the current frame holds (a jump landing goes straight on into the
// next pass) and returns true when the unit must wait for the next frame. A job written this
// way runs all of its walks and waits inside its one sequence, so a worker going about the
// site allocates nothing from one frame to the next.

#include <functional>
#include <glm/vec3.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"

namespace Tollerby::Systems {

class Station;
class WalkingObject;

// Where a walk goes, read anew at every pass: a fixed point, a scene object followed live
// (its last known position once it is gone), or a point computed by a function.
class WalkTarget {
public:
    static WalkTarget At(const glm::vec3& point);
    static WalkTarget Following(engine::SceneObject& object);
    static WalkTarget Computed(std::function<glm::vec3()> point);

    glm::vec3 Position();

private:
    enum class Kind { Fixed, Follow, Function };
    Kind kind_ = Kind::Fixed;
    glm::vec3 point_{0.0f};
    engine::Ref<engine::SceneObject> follow_;
    std::function<glm::vec3()> function_;
};

// What a walk stands on: the built columns of a station (its RaycastGround), the ground plane
// when there is no station, or any height function (tools, tests), which should only read: a
// walk asks for the heights it needs, not for a fixed number of them.
class WalkSurface {
public:
    static WalkSurface Of(Station* station);
    static WalkSurface Custom(std::function<float(const glm::vec3&)> height);

    float Height(const glm::vec3& p) const;
    // The station walked on, or null (none, gone, or a custom surface).
    const Station* station() const;

private:
    engine::Ref<Station> station_;
    std::function<float(const glm::vec3&)> height_;
};

class Walk {
public:
    // Above this height difference seen ahead, the unit jumps instead of snapping.
    static constexpr float kJumpStep = 0.6f;

    Walk(WalkingObject& unit, WalkSurface surface, WalkTarget dest);

    // One frame of the walk; true while it goes on (wait one frame, then call again).
    bool Advance();

private:
    enum class Phase { Passes, Jumping, Abandoning, Ended };
    // The surface's height at `p`; `station` is surface_.station(), looked up once per frame.
    float Ground(const Station* station, const glm::vec3& p) const;
    // One pass after the other until the frame is used up; true to wait a frame.
    bool RunPasses(WalkingObject& unit);

    engine::Ref<WalkingObject> unit_;
    // The unit's transform and world clock (its FrameTime), kept at hand: the walk reads both
    // every frame, and both last as long as the unit (looked at only once unit_ is alive).
    engine::Transform* transform_;
    const engine::Time* time_;
    WalkSurface surface_;
    WalkTarget dest_;
    glm::vec3 src_{0.0f};
    Phase phase_ = Phase::Passes;
    bool firstPass_ = true;
    // The jump in progress: start, landing, duration, arc height and local time so far.
    glm::vec3 jumpStart_{0.0f};
    glm::vec3 jumpEnd_{0.0f};
    float jumpDuration_ = 0.0f;
    float jumpHeight_ = 0.0f;
    float jumpTime_ = 0.0f;
};

// A wait of `time` seconds of the unit's local time, optionally reporting its progress.
class LocalWait {
public:
    LocalWait(WalkingObject& unit, float time, bool reportProgress);
    // True while the wait goes on (wait one frame, then call again).
    bool Advance();

private:
    engine::Ref<WalkingObject> unit_;
    // The unit's world clock (its FrameTime), as in Walk.
    const engine::Time* clock_;
    float time_;
    float elapsed_ = 0.0f;
    bool reportProgress_;
    bool started_ = false;
};

}  // namespace Tollerby::Systems
