#pragma once
// The common base of the supporters the player owns besides the crew (worker dogs, megaphone
// men, medic drones): a walking unit that rides the train between builds, leaves it when a
// build starts and walks back when the build is over. Its walks play the kind's movement sound
// beside them.
//
// A hidden supporter is on the train; hiding stops its sequences and its frame ticks.
//
// Main thread only.

#include <glm/vec3.hpp>

#include "building/walking_object.hpp"
#include "economy/kinds.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby::Systems {

class ICrewTrain;
class Station;
class SupporterManager;
class WorkerManager;

class Supporter : public WalkingObject {
public:
    // ---- set when the instance is created -------------------------------------------------------
    engine::Ref<WorkerManager> manager;
    // The manager that created it; reads the kinds' upgrade levels.
    engine::Ref<SupporterManager> owner;

    // ---- links -------------------------------------------------------------------------------
    // The worker manager's current station and train; null when there is none.
    Station* station() const;
    ICrewTrain* train() const;

    // ---- boarding ----------------------------------------------------------------------------
    // On the train: the supporter's object is hidden.
    virtual bool Boarded() const { return !sceneObject().activeSelf(); }
    virtual bool CanBoard() const = 0;
    // Walks back onto the train and hides on arrival.
    virtual void BoardTrain() = 0;
    // Leaves the train: shows the supporter where it stands.
    virtual void UnBoardTrain() = 0;
    // On the train at once (a supporter hired between builds).
    virtual void BoardImmediate() = 0;
    // Destroys the supporter's scene object (at the frame's end).
    virtual void Destroy();
    // Plays one movement sound; the seconds until the next one.
    virtual float PlayMoveSound() { return 0.0f; }

    // The upgrade level of `kind`, clamped to its price table (see SupporterManager).
    int32_t UpgradeLevel(SupporterKind kind) const;

protected:
    void Show();
    void Hide();
    // A random approach point of the train on the side where `pos` lies; `pos` without a train.
    glm::vec3 WaypointFrom(const glm::vec3& pos) const;
    // Where supporters get on and off; the supporter's own position without a train.
    glm::vec3 HomePosition() const;

    // Walks to the fixed point `dest` over the station with the movement sounds beside the walk
    // (PlayMoveSound, wait what it returns, again); they stop when the walk ends. Awaited inside
    // the supporter's own sequences.
    using WalkingObject::MoveTo;
    engine::Sequence MoveTo(glm::vec3 dest);
};

}  // namespace Tollerby::Systems
