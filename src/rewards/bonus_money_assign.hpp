#pragma once
// The bonus-money offer: taking it pays the money of `blocks` blocks built at the current
// station (the block income of now, timed boost included), as a stream of flying coins from
// the offer to the money counter, one per frame. Without a HUD to fly to it is credited at
// once; the stream cut short (the component disabled) pays what is left at once. Nothing is
// lost either way, and each taking pays exactly once.
//
// Main thread only.

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tollerby::Rvs {

namespace Ui {
class ScalingRewardButton;
}

class BonusMoneyAssign : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<Ui::ScalingRewardButton> reward;
    // How many blocks' income one taking pays.
    int32_t blocks = 30;
    // Coins the amount flies in.
    int32_t coinCount = 12;

    // ---- run-time ----------------------------------------------------------------------------
    // Money the offer has paid out so far, coins still in flight included.
    int64_t totalPaid = 0;

    // The amount a taking pays now.
    int64_t Amount() const;
    void Pay();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Sequence Stream(int64_t amount);
    void SpawnCoin(int64_t amount);

    engine::SequenceHandle stream_;
    int64_t left_ = 0;
    engine::ui::UiEvent<>::ListenerId bound_ = 0;
};

}  // namespace Tollerby::Rvs
