#pragma once
// The super worker, called in by a reward offer: it stands at the train's super worker point and
// throws blocks in straight lines from its hands to their places, several in flight at once. It
// never fetches from the deposit, never queues for packages and never walks, and it is not part
// of the crew (no tier, no boosts, no boarding). Between runs only its body is hidden; the
// component keeps running, so blocks still in flight land after a run has ended.
//
// A throw takes distance / throwSpeed seconds of game time: speed boosts make the crew faster,
// not the throw.
//
// Main thread only; each throw is its own timed sequence.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "building/worker.hpp"

namespace Tollerby::Systems {

class SuperWorker : public Worker {
public:
    // ---- authored ----------------------------------------------------------------------------
    // The visible body, hidden between runs.
    engine::Ref<engine::SceneObject> model;
    // World units per second of a thrown block.
    float throwSpeed = 12.0f;

    // Plays the super builder sound and shows the body.
    void Show();
    // Hides the body; throws under way carry on.
    void Hide();
    // Starts one throw of `unit` from buildPivot to the block's place.
    void StartBuild(BuildUnit& unit) override;

    // Blocks in the air now.
    size_t ThrowsInFlight() const;
    // Blocks landed (and paid) since the super worker was created.
    int32_t BlocksBuilt() const { return blocksBuilt_; }

protected:
    void Awake() override;

private:
    engine::Sequence Throw(engine::Ref<BuildUnit> unit, engine::Ref<Station> site);

    std::vector<engine::SequenceHandle> throws_;
    int32_t blocksBuilt_ = 0;
};

}  // namespace Tollerby::Systems
