#pragma once
// The base of every unit that walks on the building site (builders and supporters): the walk
// over the ground and over finished blocks, waits in the unit's local time (which runs faster
// under speed boosts), the damage state during which it cannot walk, and the progress shown on
// its bar.
//
// The local speed factor m is sampled anew every frame: 1 + the game-wide speed boosts running
// + 1 while the unit has a local boost. Factors add: one game-wide boost and a local boost
// give m = 3.

#include <glm/vec3.hpp>

#include "building/bar.hpp"
#include "building/walk.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/button.hpp"

namespace Tollerby::Systems {

class Station;

class WalkingObject : public engine::Component {
public:
    // Closer than this horizontally counts as arrived.
    static constexpr float kNearEnough = 1.1f;
    // Damage at or above this stops the unit.
    static constexpr float kStoppedDamage = 0.01f;

    // ---- set by the owner --------------------------------------------------------------------
    // World units per second.
    float speed = 1.0f;

    // ---- authored ----------------------------------------------------------------------------
    // How far ahead the surface is probed for a step up or down.
    float jumpPredictDistance = 1.0f;
    // How far ahead a step down is confirmed (clamped to jumpPredictDistance).
    float fallDistance = 0.5f;

    // ---- run-time ----------------------------------------------------------------------------
    bool localSpeedBoosted = false;
    // Remaining damage time in seconds; 0 when healthy.
    float damage = 0.0f;

    // ---- authored ----------------------------------------------------------------------------
    // The point above the unit where its bar and broken sign are drawn.
    engine::Ref<engine::SceneObject> progressBarPivot;

    // ---- run-time ----------------------------------------------------------------------------
    // Created for the unit by the progress display.
    engine::Ref<Ui::Bar> progressBar;
    // Pressing it calls Fix.
    engine::Ref<engine::ui::Button> brokenSign;
    // Progress of the unit's current timed task, 0 ... 1.
    float progress = 0.0f;

    bool Stopped() const { return damage >= kStoppedDamage; }
    virtual void Fix() {}

    // The local speed factor m of this frame.
    float LocalSpeedFactor() const;
    // This frame's game time step.
    float FrameTime() const;

    // Walks towards `dest` (read anew at every step) over `station`'s surface.
    engine::Sequence MoveTo(Station* station, WalkTarget dest);
    engine::Sequence MoveTo(WalkSurface surface, WalkTarget dest);
    // Horizontal distance to `dest` below 1.1.
    bool IsNearEnough(const glm::vec3& dest) const;
    // The same for a unit standing at `position`.
    static bool IsNearEnough(const glm::vec3& position, const glm::vec3& dest) {
        const float dx = dest.x - position.x, dz = dest.z - position.z;
        return dx * dx + dz * dz < kNearEnough * kNearEnough;
    }
    // `value` lies beyond `dest` or behind `src` along the line from `src` to `dest` (heights
    // ignored). A line of no length has nothing beyond it.
    static bool IsOverDest(const glm::vec3& src, const glm::vec3& dest, const glm::vec3& value) {
        const float ax = dest.x - src.x, az = dest.z - src.z;
        const float bx = value.x - src.x, bz = value.z - src.z;
        const float aa = ax * ax + az * az;
        if (!(aa > 0.0f)) return false;
        const float r = (bx * ax + bz * az) / aa;
        return r > 1.0f || r < 0.0f;
    }

    engine::Sequence WaitLocalTime(float time);
    // As WaitLocalTime, reporting the fraction done in `progress`.
    engine::Sequence WaitLocalTimeProgress(float time);

    // Shows `progress` on the unit's bar and the broken sign while the unit is Stopped, for the
    // markers it has. A unit off the site (hidden on the train) shows neither: a job cut short
    // by the hiding would otherwise leave its bar floating where the unit was. Called every
    // frame by the owners.
    void UpdateProgressBarAndBrokenSign();

protected:
    // The unit's markers live on the HUD, not under the unit: they go with it. An override
    // calls this too.
    void OnDestroy() override;
};

}  // namespace Tollerby::Systems
