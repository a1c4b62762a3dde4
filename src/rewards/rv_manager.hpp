#pragma once
// When each reward offer shows. Every offer runs its own schedule: it waits a random delay from
// its `interval`, then until offers may show (`activatable`: from the start of a build until
// the crew is back on the train) and its own button may (not while the boost or the special
// builder it started runs), and until `minInterval` seconds have passed since any offer last
// appeared. It then shows, and is scheduled again once it is taken or runs out. An offer that
// comes due after the station's last block is done does not show: it runs out at once and is
// scheduled again.
//
// The last block hides every offer on screen (HideAllRvPlace); those are scheduled again too,
// without counting as run out, so they come back in a later build.
//
// An offer with no reward bound to it (nothing would happen when pressed) is named once in
// the log when the manager starts and never scheduled. Registers itself as Game::rvs.
//
// Main thread only.

#include <vector>

#include "game/range.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby {

namespace Rvs::Ui {
class ScalingRewardButton;
}

class RvManager : public engine::Component {
public:
    struct Rv {
        engine::Ref<Rvs::Ui::ScalingRewardButton> button;
        // Seconds waited before the offer may show, drawn anew for every schedule.
        Range interval;
        engine::SequenceHandle schedule;
    };

    // ---- authored ----------------------------------------------------------------------------
    std::vector<Rv> rvs;
    // Least seconds between the appearance of any two offers.
    float minInterval = 20.0f;
    // The offers that call the super worker and the UFO; the worker manager switches them off
    // while that builder works.
    engine::Ref<Rvs::Ui::ScalingRewardButton> superWorkerRv;
    engine::Ref<Rvs::Ui::ScalingRewardButton> ufoRv;

    // ---- run-time ----------------------------------------------------------------------------
    // Offers may be scheduled: from the start of a build until the crew is back on the train.
    bool activatable = false;
    // Game time at which an offer last appeared (none yet: far enough back for any interval).
    double lastRvTime = -1.0e9;

    // Starts the offer's schedule anew (the one running, if any, is stopped).
    void ReadyButtonAppear(Rv& rv);
    void Timeout(Rv& rv) { ReadyButtonAppear(rv); }
    // Hides the buttons of every scheduled offer (the station's last block is done).
    void HideAllRvPlace();
    // Offers may show now: the gate has them, and the current station is not finished.
    bool isAdAvailable() const;
    // The offer scheduled on `button`, or null.
    Rv* Find(const Rvs::Ui::ScalingRewardButton& button);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Schedule(size_t index);
    // Hands the super worker's and the UFO's offers to the crew, whose runs switch them off.
    engine::Sequence LinkSpecialBuilders();
    bool MayShow(const Rv& rv) const;
};

}  // namespace Tollerby

namespace engine {
template <>
struct FieldCodec<Tollerby::RvManager::Rv> {
    static bool Read(const Json& j, Tollerby::RvManager::Rv& out, FieldContext& ctx, std::string& err);
};
}  // namespace engine
