#include "rewards/bonus_money_assign.hpp"

#include <algorithm>

#include "building/block_income.hpp"
#include "economy/manager.hpp"
#include "game/game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/button.hpp"
#include "rewards/coin_stream.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Rvs {

void BonusMoneyAssign::Awake() {
    Ui::ScalingRewardButton* offer = reward.get();
    if (!offer) {
        engine::log::Warn("BonusMoneyAssign '{}': no offer to bind the bonus to", sceneObject().name());
        return;
    }
    engine::Ref<BonusMoneyAssign> self(this);
    bound_ = offer->reward.AddListener([self] {
        if (self) self->Pay();
    });
}

void BonusMoneyAssign::OnDestroy() {
    if (Ui::ScalingRewardButton* offer = reward.get()) offer->reward.RemoveListener(bound_);
}

void BonusMoneyAssign::OnDisable() {
    // A component switched off keeps its sequences running; the stream must not fly on and pay
    // its coins a second time after the rest was paid here.
    StopSequence(stream_);
    if (left_ > 0) Manager::MoneyIncome(std::exchange(left_, 0));
}

int64_t BonusMoneyAssign::Amount() const {
    const int64_t perBlock = Systems::BlockIncome::Built(Systems::BlockIncome::Current());
    return Manager::SaturatingMultiply(std::max<int64_t>(perBlock, 0), std::max<int32_t>(blocks, 0));
}

void BonusMoneyAssign::Pay() {
    const int64_t amount = Amount();
    totalPaid = Manager::SaturatingAdd(totalPaid, amount);
    if (!isActiveAndEnabled()) {
        Manager::MoneyIncome(amount);
        return;
    }
    // A stream still flying is paid at once before the next starts.
    StopSequence(stream_);
    if (left_ > 0) Manager::MoneyIncome(std::exchange(left_, 0));
    stream_ = StartSequence(Stream(amount));
}

engine::Sequence BonusMoneyAssign::Stream(int64_t amount) {
    CoinStream stream(amount, coinCount);
    left_ = amount;
    while (!stream.Done()) {
        const int64_t coin = stream.Next();
        left_ = stream.Left();
        SpawnCoin(coin);
        co_await engine::NextFrame{};
    }
}

void BonusMoneyAssign::SpawnCoin(int64_t amount) {
    const Game* game = Game::Instance;
    UiManager* hud = game ? game->ui.get() : nullptr;
    const Ui::ScalingRewardButton* offer = reward.get();
    if (!hud || !offer) {
        Manager::MoneyIncome(amount);
        return;
    }
    // Under a screen canvas a UI object's world position is its screen point.
    const engine::ui::Button* b = offer->button.get();
    const glm::vec3 p = (b ? b->sceneObject() : offer->sceneObject()).transform().position();
    hud->SpawnMoneyAtScreen({p.x, p.y}, amount);
}

}  // namespace Tollerby::Rvs
