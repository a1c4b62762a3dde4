#pragma once
// The UFO, called in by a reward offer: it flies to a point `height` above each block in turn
// and drops it into place, then hovers there until its next block. When its run ends it rises,
// slowly at first and faster and faster, and vanishes; the next run starts from that height.
// It never fetches from the deposit, never queues for packages and never walks, and it is not
// part of the crew (no tier, no boosts, no boarding).
//
// `Working` is true from StartBuild until the block is placed; the UFO run waits on it.
//
// Main thread only: the flight and the departure are timed sequences.

#include <cstdint>

#include "building/worker.hpp"

namespace Tollerby::Systems {

class UFO : public Worker {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Emits one particle when a block is placed.
    engine::Ref<engine::ParticleSystem> particle;
    // How far above a block's position the UFO hovers.
    float height = 6.0f;
    // Seconds of the departure, and the upward speed reached at its end.
    float disappearDuration = 1.2f;
    float disappearSpeed = 16.0f;

    // ---- run-time ----------------------------------------------------------------------------
    engine::SequenceHandle disappearSequence;

    // Plays the UFO sound and shows the UFO where it is; a departure still under way stops
    // there, so a new run never has its UFO vanish under it.
    void Show();
    void Hide();
    // Flies over `unit` and drops it into place.
    void StartBuild(BuildUnit& unit) override;
    // Rises and vanishes (a departure under way starts again from where it is).
    void Disappear();
    // Blocks dropped (and paid) since the UFO was created.
    int32_t BlocksBuilt() const { return blocksBuilt_; }

protected:
    void Awake() override;

private:
    engine::Sequence FlyAndDrop(engine::Ref<BuildUnit> unit, engine::Ref<Station> site);
    engine::Sequence Departure();

    int32_t blocksBuilt_ = 0;
};

}  // namespace Tollerby::Systems
