// The counter boosts an offer starts: tickets on the game-wide counters that end in any order,
// the run shown on the offer, the offer kept back while its boost runs, and the durations and
// ends that must not leave a ticket behind.

#include "rewards/boost_assign.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "economy/manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "rewards/scaling_reward_button.hpp"

namespace Tollerby::Rvs {
namespace {

// The boost counters are reached statically through Manager and are not reset here, so a ticket
// left over by one test would upset the counts of the next one in the same process.
class BoostAssignTest : public ::testing::Test {
protected:
    // An offer's place with its run indicator, and a boost of `Assign`'s kind bound to it.
    template <class Assign>
    Assign& Bound(const std::string& name, float duration) {
        engine::SceneObject& place = world.CreateObject(name);
        // The object stays inactive while it is wired up, so the boost already has its offer and
        // duration when the object becomes active.
        place.SetActive(false);
        auto& offer = place.AddComponent<Ui::ScalingRewardButton>();
        offer.runIndicator.Reset(&world.CreateObject("RunIndicator", &place));
        auto& assign = place.AddComponent<Assign>();
        assign.reward.Reset(&offer);
        assign.duration = duration;
        place.SetActive(true);
        return assign;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame. Without it, a product just below a whole
        // number would lose a frame to truncation.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.Frame(1.0 / 60);
    }

    engine::World world;
};

TEST_F(BoostAssignTest, TwoIncomeBoostsCountTwiceAndEndInEitherOrder) {
    auto& first = Bound<IncomeBoostAssign>("First", 2.0f);
    auto& second = Bound<IncomeBoostAssign>("Second", 5.0f);
    // The counter rests at 1 with no boost running, and each ticket adds one, so two boosts give
    // 3.
    EXPECT_EQ(Manager::IncomeBoost.Count(), 1);
    first.reward->Reward();
    Seconds(1.0);
    second.reward->Reward();
    EXPECT_EQ(Manager::IncomeBoost.Count(), 3);
    EXPECT_NE(first.i, second.i);
    // 2.1 seconds after the first boost began, past its 2 seconds, while the second has used 1.1
    // of its 5.
    Seconds(1.1);
    EXPECT_EQ(Manager::IncomeBoost.Count(), 2) << "the first ended; the second's ticket stays";
    EXPECT_FALSE(first.boosted);
    EXPECT_TRUE(second.boosted);
    Seconds(4.0);
    EXPECT_EQ(Manager::IncomeBoost.Count(), 1);
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1) << "income boosts leave the speed alone";
}

TEST_F(BoostAssignTest, TheRunShowsOnTheOfferWhichIsKeptBackUntilItEnds) {
    auto& speed = Bound<SpeedBoostAssign>("Speed", 4.0f);
    Ui::ScalingRewardButton& offer = *speed.reward;
    // Started directly rather than through the offer's Reward(), and the offer must still show the
    // run and be held back.
    speed.AssignBoostRewardForSec(4.0f);
    EXPECT_EQ(Manager::SpeedBoost.Count(), 2);
    EXPECT_FALSE(offer.activatable);
    Seconds(2.0);
    // Two of four seconds have passed, so progress is 2 / 4.
    EXPECT_NEAR(offer.runProgress(), 0.5f, 0.01f);
    EXPECT_TRUE(offer.runIndicator->activeSelf());
    // 4.1 seconds in total, a little past the end, so the result does not hang on the exact last
    // frame.
    Seconds(2.1);
    EXPECT_FLOAT_EQ(offer.runProgress(), 1.0f);
    EXPECT_FALSE(offer.runIndicator->activeSelf());
    EXPECT_TRUE(offer.activatable);
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
}

TEST_F(BoostAssignTest, ADurationNotAboveZeroIsIgnoredWithOneLine) {
    auto& income = Bound<IncomeBoostAssign>("Income", 1.0f);
    // NaN fails every ordered comparison, so a test for "at or below zero" would let it through;
    // the duration has to be accepted only when it is above zero.
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A new capture per value, so each one must produce its own single message.
        engine::log::Capture log;
        income.AssignBoostRewardForSec(bad);
        EXPECT_EQ(log.Matching("is ignored").size(), 1u) << bad;
        EXPECT_EQ(Manager::IncomeBoost.Count(), 1);
        EXPECT_TRUE(income.reward->activatable);
    }
}

TEST_F(BoostAssignTest, ABoostStartedAgainOrCutShortLeavesNoTicketBehind) {
    auto& income = Bound<IncomeBoostAssign>("Income", 10.0f);
    income.AssignBoostRewardForSec(10.0f);
    // The second start replaces the running boost. Had it added a ticket, the counter would read
    // 3.
    income.AssignBoostRewardForSec(10.0f);
    EXPECT_EQ(Manager::IncomeBoost.Count(), 2) << "one run at a time per component";
    income.sceneObject().SetActive(false);
    EXPECT_EQ(Manager::IncomeBoost.Count(), 1) << "the run stops with its object, and so does the boost";
    EXPECT_TRUE(income.reward->activatable);
}

TEST_F(BoostAssignTest, ABoostSwitchedOffMidRunEndsAndItsOfferShowsNoRun) {
    auto& speed = Bound<SpeedBoostAssign>("Speed", 4.0f);
    speed.AssignBoostRewardForSec(4.0f);
    Seconds(1.0);
    speed.SetEnabled(false);  // the object stays active, so only the component hears of it
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
    // These extra frames give the offer a chance to go on with its run. A run still going would
    // show progress of about 2 / 4 here, not the 1 that stands for no run.
    Seconds(1.0);
    EXPECT_FALSE(speed.reward->runIndicator->activeSelf()) << "no run is shown for a boost that ended";
    EXPECT_FLOAT_EQ(speed.reward->runProgress(), 1.0f);
    EXPECT_TRUE(speed.reward->activatable);
}

}  // namespace
}  // namespace Tollerby::Rvs
