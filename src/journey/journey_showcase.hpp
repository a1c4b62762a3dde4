#pragma once
// A developer scene's director for the journey: it stands in for the game controller. Once the
// managers have registered it fills the road with scenery and sets the train running; the train
// then rides through every biome in turn (a change every `biomeSeconds` of travel), brakes,
// turns into its station form at the empty site, stands for `standSeconds`, changes to the other
// train if `changeTrain`, turns back and leaves, for ever.

#include <cstdint>

#include "journey/journey_links.hpp"
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby::BuildHelper {

class JourneyShowcase : public engine::Component, public ITrainCycle {
public:
    // ---- authored ----------------------------------------------------------------------------
    int32_t trainLevel = 0;
    int32_t firstBiome = 0;
    // Seconds of travel in each biome before the next change starts.
    float biomeSeconds = 6.0f;
    float standSeconds = 4.0f;
    bool changeTrain = true;

    // ---- run-time ----------------------------------------------------------------------------
    Game::State state = Game::State::Running;
    int32_t stops = 0;

    void StoppedCallback() override;
    void TrainRunCallback() override;
    Game::State State() const override { return state; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Direct();
    bool stopped_ = false;
    bool running_ = false;
};

}  // namespace Tollerby::BuildHelper
