// The bonus-money offer without a HUD to fly to: each taking pays the money of its blocks at the
// station's block income once, coin by coin, and a stream cut short pays what is left at once.

#include "rewards/bonus_money_assign.hpp"

#include <gtest/gtest.h>

#include "building/block_income.hpp"
#include "economy/economy_fixture.hpp"
#include "economy/manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "rewards/scaling_reward_button.hpp"

namespace Tollerby::Rvs {
namespace {

class BonusMoneyAssignTest : public testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::log::SetConsoleOutput(false);
        engine::SceneObject& place = world.CreateObject("Bonus");
        place.SetActive(false);
        offer = &place.AddComponent<Ui::ScalingRewardButton>();
        bonus = &place.AddComponent<BonusMoneyAssign>();
        bonus->reward.Reset(offer);
        bonus->blocks = 30;
        bonus->coinCount = 12;
        place.SetActive(true);
        start = Manager::Money();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
    }

    Ui::ScalingRewardButton* offer = nullptr;
    BonusMoneyAssign* bonus = nullptr;
    int64_t start = 0;
};

TEST_F(BonusMoneyAssignTest, ATakingPaysThirtyBlocksOnceInTwelveCoins) {
    const int64_t perBlock = Systems::BlockIncome::Built(Systems::BlockIncome::Current());
    ASSERT_GT(perBlock, 0);
    EXPECT_EQ(bonus->Amount(), 30 * perBlock);
    offer->Reward();
    EXPECT_EQ(Manager::Money(), start + 30 * perBlock / 12) << "the first coin at once";
    Frames(20);
    EXPECT_EQ(Manager::Money(), start + 30 * perBlock);
    EXPECT_EQ(bonus->totalPaid, 30 * perBlock);
    Frames(20);
    EXPECT_EQ(Manager::Money(), start + 30 * perBlock) << "paid once";
}

TEST_F(BonusMoneyAssignTest, AStreamCutShortOrTakenAgainLosesNothing) {
    const int64_t amount = bonus->Amount();
    offer->Reward();
    Frames(3);
    offer->Reward();  // the rest of the first stream is paid at once, then the second flows
    Frames(2);
    bonus->sceneObject().SetActive(false);
    EXPECT_EQ(Manager::Money(), start + 2 * amount);
    EXPECT_EQ(bonus->totalPaid, 2 * amount);
}

TEST_F(BonusMoneyAssignTest, SwitchedOffMidStreamItPaysTheRestOnceAndSendsNoMoreCoins) {
    const int64_t amount = bonus->Amount();
    offer->Reward();
    Frames(3);
    bonus->SetEnabled(false);  // the object stays active, so only the component hears of it
    EXPECT_EQ(Manager::Money(), start + amount);
    Frames(20);
    EXPECT_EQ(Manager::Money(), start + amount) << "the rest is not paid a second time";
}

}  // namespace
}  // namespace Tollerby::Rvs
