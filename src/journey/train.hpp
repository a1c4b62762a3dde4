#pragma once
// The train. It never moves itself: it drives the speed of the scrolling rail strip, plays its
// running clip and the clip that turns it into its station form at a site (forward) and back
// (backward), fades the train sound, sends the camera to the run or build pose, and tells the
// game cycle when it has stopped and when it is back at full speed. It also carries the points
// where builders, supporters, the super worker and the packages meet it.
//
// Go and Brake each run one sequence held in `playing`; starting one stops the other at once,
// so a brake during the start sequence never reports full speed.

#include <glm/vec3.hpp>
#include <string>

#include "building/crew_train.hpp"
#include "journey/speed_curves.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"

namespace engine::anim {
class ClipPlayer;
}

namespace Tollerby {
class ChunkRecycler;
}

namespace Tollerby::Systems {

class Train : public ICrewTrain {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Plays runClip and transformClip on the train's model.
    engine::Ref<engine::anim::ClipPlayer> anim;
    // Seconds of braking, and of accelerating.
    float brakeTime = 2.0f;
    // Cruising speed of the rail strip, world units per second.
    float fullSpeed = 10.0f;
    // Base and steepness of the speed curves (speed_curves.hpp).
    float brakeLogBase = 10.0f;
    float brakeLogX = 9.0f;
    engine::Ref<engine::SceneObject> superWorkerPoint;
    // The world point the HUD's package indicator follows.
    engine::Ref<engine::SceneObject> packageIndicatorWorldPivot;
    // Where builders and supporters get on and off.
    engine::Ref<engine::SceneObject> workerHome;
    // Where packages pile up and tap workers appear.
    engine::Ref<engine::SceneObject> deposit;
    // Where a builder stands to take a block.
    engine::Ref<engine::SceneObject> depositStand;
    // Ends of the approach segments on the two sides of the train.
    engine::Ref<engine::SceneObject> leftWaypoint0;
    engine::Ref<engine::SceneObject> leftWaypoint1;
    engine::Ref<engine::SceneObject> rightWaypoint0;
    engine::Ref<engine::SceneObject> rightWaypoint1;

    // ---- run-time ----------------------------------------------------------------------------
    // The start or brake sequence now running.
    engine::SequenceHandle playing;

    // ---- authored ----------------------------------------------------------------------------
    std::string runClip;
    // Played forward into the station form, backward out of it.
    std::string transformClip;

    // The scrolling rail strip (the scenery spawner's); null before the game has one.
    ChunkRecycler* rails() const;
    // The strip's speed (0 without a strip).
    float Speed() const;
    void SetSpeed(float speed);

    // Turns back into the running form and accelerates; the cycle hears TrainRunCallback at
    // full speed.
    void Go();
    // Brakes to a stop and turns into the station form; the cycle hears StoppedCallback.
    void Brake();
    // Full speed at once, the sound fading in; no callback.
    void GoImmediate();
    // Stopped and in station form at once; the camera jumps to the build pose if moveCam.
    void BrakeImmediate(bool moveCam);
    // The station form at once (developer panels).
    void JustTransform();

    // A random approach point on the side of the train where `pos` lies: the right segment when
    // the deposit stand's z is smaller than pos.z, the left one otherwise, at a uniformly random
    // fraction along it.
    glm::vec3 GetWaypointPositionFrom(const glm::vec3& pos) override;

    // World position of an anchor; the train's own position when the anchor is not authored.
    glm::vec3 PointOf(const engine::Ref<engine::SceneObject>& anchor) const;
    // The anchor's object, or the train's own when it is not authored.
    engine::SceneObject& ObjectOf(const engine::Ref<engine::SceneObject>& anchor) const;

    // The crew's anchors, each through ObjectOf.
    engine::SceneObject& WorkerHome() const override { return ObjectOf(workerHome); }
    engine::SceneObject& DepositStand() const override { return ObjectOf(depositStand); }
    engine::SceneObject& Deposit() const override { return ObjectOf(deposit); }
    engine::SceneObject& SuperWorkerPoint() const override { return ObjectOf(superWorkerPoint); }
    glm::vec3 PackageIndicatorPoint() const override { return PointOf(packageIndicatorWorldPivot); }

    // The curves' authored values (after Awake replaced any invalid one).
    SpeedCurve Curve() const { return {brakeTime, fullSpeed, brakeLogBase, brakeLogX}; }

protected:
    void Awake() override;

private:
    engine::Sequence BrakeSequence();
    engine::Sequence GoSequence();
    // Plays transformClip from its start (forward) or its end (backward); the hiss plays.
    void PlayTransform(bool forward);
    // Shows the end of transformClip at once.
    void ShowStationForm();
    bool AnimPlaying() const;
};

}  // namespace Tollerby::Systems
