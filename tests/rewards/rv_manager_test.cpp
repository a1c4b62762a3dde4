// The reward offers of the real HUD, in the real game scene with a fixed seed, frame time and
// wall clock: when each offer shows (its delay, the least time between two offers, never over a
// finished station), what taking it or letting it run out does, and the analytics it sends.
// The crew builds slowly here, so a station lasts as long as a test needs it.

#include "rewards/rv_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/game_fixture.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_script.hpp"
#include "rewards/boost_assign.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "services/ad.hpp"
#include "services/recording_services.hpp"

namespace Tollerby::game_test {
namespace {

using Rvs::Ui::ScalingRewardButton;

class OffersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The hub keeps the analytics events queued: its services never finish starting here.
        world.services().InstallServices(services.set);
        world.CreateObject("Ad").AddComponent<Ad>();
        // A player a station in, past the tutorials: no world map over the first build.
        SavedRecord([](SaveState& s) {
            s.level = 1;
            s.tutorialLevel = 3;
            s.tutorials.Set(TutorialKind::Fix, true);
            s.labUnlockPopupShown = true;
            s.workshopUnlockPopupShown = true;
        });
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(RunToBuilding());
        game->workers->SetSpeed(0.05f);
        offers = game->rvs.get();
        ASSERT_NE(offers, nullptr) << "the HUD's offers registered into the game";
        ASSERT_TRUE(offers->activatable) << "offers may show while the crew builds";
        income = Offer("IncomeBoost");
        speed = Offer("SpeedBoost");
        ASSERT_NE(income, nullptr);
        ASSERT_NE(speed, nullptr);
    }

    ScalingRewardButton* Offer(const std::string& name) {
        engine::SceneObject* o = world.Find("Hud/Safe/Offers/" + name);
        return o ? o->GetComponent<ScalingRewardButton>() : nullptr;
    }
    RvManager::Rv& Scheduled(ScalingRewardButton* offer) {
        RvManager::Rv* rv = offers->Find(*offer);
        EXPECT_NE(rv, nullptr);
        return *rv;
    }
    // Schedules the offer anew with a delay of exactly `seconds`.
    void Reschedule(ScalingRewardButton* offer, float seconds) {
        RvManager::Rv& rv = Scheduled(offer);
        rv.interval = {seconds, seconds};
        offers->ReadyButtonAppear(rv);
    }
    std::vector<std::string> Events(const std::string& placement) const {
        std::vector<std::string> names;
        for (const Ad::LogEv& e : Ad::Instance->logQueue())
            if (e.name.starts_with(placement)) names.push_back(e.name);
        return names;
    }
    // Runs until `offer` shows; the game seconds that took, or -1.
    double UntilShown(ScalingRewardButton* offer, double limit) {
        const double from = world.time().time;
        const bool shown = RunUntil([&] { return offer->IsShown(); }, static_cast<int>(limit / kFrame));
        return shown ? world.time().time - from : -1.0;
    }

    // Finishes the station: the blocks left are completed at once, the crew finishes its own.
    void FinishStation() {
        Systems::Station* site = Current();
        ASSERT_NE(site, nullptr);
        game->workers->Skip(site->Count(), false, false, false);
        game->workers->SetSpeed(8.0f);
        ASSERT_TRUE(RunUntil([&] { return site->IsDone(); }, 60 * 30));
    }

    testing_support::RecordingServices services;
    RvManager* offers = nullptr;
    ScalingRewardButton* income = nullptr;
    ScalingRewardButton* speed = nullptr;
};

TEST_F(OffersTest, TwoOffersDueTogetherShowTheLeastIntervalApart) {
    offers->minInterval = 6.0f;
    offers->lastRvTime = -1.0e9;
    income->appearDuration = speed->appearDuration = 30.0f;
    Reschedule(income, 1.0f);
    Reschedule(speed, 1.0f);
    const double first = UntilShown(income, 3.0);
    ASSERT_GT(first, 0.0);
    // Each condition the schedule waits for is tested from the next frame on.
    EXPECT_NEAR(first, 1.0, 4 * kFrame);
    EXPECT_FALSE(speed->IsShown()) << "the second waits for the least interval";
    const double second = UntilShown(speed, 10.0);
    EXPECT_NEAR(second, 6.0, 4 * kFrame) << "minInterval after the first appeared";
    EXPECT_TRUE(income->IsShown());
}

TEST_F(OffersTest, AnOfferShownForFiveSecondsRunsOutAndReportsItWasNotTaken) {
    speed->activatable = false;  // only the income offer in play
    income->appearDuration = 5.0f;
    Reschedule(income, 0.5f);
    ASSERT_GT(UntilShown(income, 2.0), 0.0);
    EXPECT_FLOAT_EQ(income->progressFill->fillAmount(), 1.0f) << "the ring starts full";
    Seconds(4.9);
    EXPECT_TRUE(income->IsShown());
    EXPECT_NEAR(income->progressFill->fillAmount(), 0.02f, 0.01f);
    Seconds(0.15);
    EXPECT_FALSE(income->IsShown());
    EXPECT_EQ(Events("IncomeBoost"), std::vector<std::string>{"IncomeBoostFail"});
    EXPECT_TRUE(Scheduled(income).schedule.IsRunning()) << "it runs out and is scheduled again";
}

TEST_F(OffersTest, TheButtonPulsesAndItsRingCountsDown) {
    speed->activatable = false;
    income->appearDuration = 10.0f;
    Reschedule(income, 0.5f);
    ASSERT_GT(UntilShown(income, 2.0), 0.0);
    Seconds(2.2);
    const float t = income->time;
    ASSERT_GT(t, 2.0f);
    const float expected =
        1.0f + (income->scale - 1.0f) * std::sin(2.0f * std::numbers::pi_v<float> * income->speed * t);
    EXPECT_NEAR(income->scalePivot->transform().localScale().x, expected, 1e-4f);
    EXPECT_NEAR(income->progressFill->fillAmount(), 1.0f - t / 10.0f, 1e-4f);
}

TEST_F(OffersTest, AnOfferDueAfterTheLastBlockDoesNotShowAndIsScheduledAgain) {
    speed->activatable = false;
    income->activatable = false;
    FinishStation();
    ASSERT_TRUE(offers->activatable) << "the crew is not yet on the train";
    EXPECT_FALSE(offers->isAdAvailable());
    income->activatable = true;
    Reschedule(income, 0.05f);
    Frames(10);
    EXPECT_FALSE(income->IsShown());
    EXPECT_EQ(Events("IncomeBoost"), std::vector<std::string>{"IncomeBoostFail"}) << "it ran out at once";
    EXPECT_TRUE(Scheduled(income).schedule.IsRunning());
}

TEST_F(OffersTest, TheLastBlockHidesAnOfferOnScreenWithoutRunningItOut) {
    speed->activatable = false;
    Reschedule(income, 0.5f);
    income->appearDuration = 60.0f;
    ASSERT_GT(UntilShown(income, 2.0), 0.0);
    FinishStation();
    Frame();  // the build loop sees the last block on its next pass
    EXPECT_FALSE(income->IsShown());
    EXPECT_TRUE(Events("IncomeBoost").empty()) << "hidden, not run out";
    EXPECT_TRUE(Scheduled(income).schedule.IsRunning()) << "scheduled again for a later build";
    // Not from the crew's boarding to the next build.
    ASSERT_TRUE(RunUntil([&] { return !offers->activatable; }, 60 * 60));
    Seconds(1.0);
    EXPECT_FALSE(income->IsShown()) << "nothing is offered while the station is claimed";
}

TEST_F(OffersTest, TakingTheIncomeBoostStartsItAndTheNextOfferWaitsForItsEnd) {
    speed->activatable = false;
    auto* boost = income->sceneObject().GetComponent<Rvs::IncomeBoostAssign>();
    ASSERT_NE(boost, nullptr);
    boost->duration = 8.0f;
    offers->minInterval = 0.5f;
    Reschedule(income, 0.5f);
    ASSERT_GT(UntilShown(income, 2.0), 0.0);
    engine::ui::UiScript script(world, kFrame);
    ASSERT_TRUE(script.Click("Hud/Safe/Offers/IncomeBoost/Button"));
    EXPECT_FALSE(income->IsShown());
    EXPECT_EQ(Manager::IncomeBoost.Count(), 2);
    EXPECT_FALSE(income->activatable);
    EXPECT_EQ(Events("IncomeBoost"), std::vector<std::string>{"IncomeBoostSuccess"});
    Frame();
    EXPECT_TRUE(income->runIndicator->activeSelf()) << "the run shows on the offer's place";
    // Its next schedule (a delay of 0.5 s) waits until the boost is over.
    Seconds(7.0);
    EXPECT_FALSE(income->IsShown());
    EXPECT_EQ(Manager::IncomeBoost.Count(), 2);
    const double shownAfter = UntilShown(income, 4.0);
    EXPECT_GT(shownAfter, 1.0) << "not before the boost ended";
    EXPECT_EQ(Manager::IncomeBoost.Count(), 1);
    EXPECT_TRUE(income->activatable);
    EXPECT_FALSE(income->runIndicator->activeSelf());
}

TEST_F(OffersTest, TheRunIndicatorShowsOnlyWhileARewardRuns) {
    struct Case {
        float progress;
        bool indicator;
        float bar;
    } cases[] = {{0.0f, false, 1.0f}, {0.5f, true, 0.5f}, {1.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        speed->SetRunProgress(c.progress);
        EXPECT_EQ(speed->runIndicator->activeSelf(), c.indicator);
        EXPECT_FLOAT_EQ(speed->runProgressBar->fillAmount(), c.bar);
    }
}

TEST_F(OffersTest, AnOfferWithNoRewardBoundIsNamedOnceAndNeverScheduled) {
    engine::log::Capture log;
    engine::SceneObject& root = world.CreateObject("MoreOffers");
    root.SetActive(false);
    engine::SceneObject& place = world.CreateObject("Nothing", &root);
    auto& bare = place.AddComponent<ScalingRewardButton>();
    auto& manager = root.AddComponent<RvManager>();
    manager.rvs.push_back({engine::Ref<ScalingRewardButton>(&bare), {0.1f, 0.1f}, {}});
    root.SetActive(true);
    Frames(3);
    EXPECT_EQ(log.Matching("'Nothing' has no reward bound").size(), 1u);
    EXPECT_FALSE(manager.rvs[0].schedule.IsRunning());
}

}  // namespace
}  // namespace Tollerby::game_test
