#pragma once
// The counter boosts an offer starts: taking the offer adds a ticket to a game-wide boost
// counter for `duration` seconds of game time (IncomeBoostAssign: money income, SpeedBoostAssign:
// the speed of every walking unit), shows the run on the offer's indicator and keeps the offer
// from being offered again until the boost is over.
//
// One boost at a time per component: a new run ends the one still running first, so a ticket
// is never lost. A boost whose component goes (disabled, destroyed) ends with it.
//
// Main thread only.

#include <cstdint>

#include "economy/boost_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tollerby::Rvs {

namespace Ui {
class ScalingRewardButton;
}

class BoostAssign : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // The offer this boost belongs to; shows the boost's progress.
    engine::Ref<Ui::ScalingRewardButton> reward;
    // Seconds of game time the boost runs when the offer is taken.
    float duration = 60.0f;

    // ---- run-time ----------------------------------------------------------------------------
    bool boosted = false;
    // Ticket of the running boost.
    int32_t i = -1;

    // The counter this component drives.
    virtual BoostManager& boost() const = 0;
    virtual void PlaySound() {}

    // Starts one boost of `seconds`; a duration that is not above 0 is refused with a line.
    void AssignBoostRewardForSec(float seconds);
    void Add();
    void Remove();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Sequence BoostRun(float seconds);
    // The boost's end: the ticket goes back, the offer may be offered again.
    void EndRun();

    engine::SequenceHandle run_;
    engine::ui::UiEvent<>::ListenerId bound_ = 0;
};

class IncomeBoostAssign : public BoostAssign {
public:
    BoostManager& boost() const override;
    void PlaySound() override;
};

class SpeedBoostAssign : public BoostAssign {
public:
    BoostManager& boost() const override;
    void PlaySound() override;
};

}  // namespace Tollerby::Rvs
