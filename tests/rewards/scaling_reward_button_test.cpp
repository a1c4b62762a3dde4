// One reward offer on a screen canvas, without the scheduler: a press reaching an offer that is
// no longer shown pays nothing, an offer runs out once when its time is up, a shown-again offer
// starts its countdown afresh, and an offer with no time at all runs out without dividing by it.
// The pulse, the ring and the run indicator in the real HUD are in rv_manager_test.cpp.

#include "rewards/scaling_reward_button.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Rvs::Ui {
namespace {

class ScalingRewardButtonTest : public engine::ui::testing::UiFixture {
protected:
    ScalingRewardButtonTest() {
        engine::log::SetConsoleOutput(false);
        engine::SceneObject& place =
            Add("Offer", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
        place.SetActive(false);
        button = &AddButton("Button", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &place);
        button->sceneObject().SetActive(false);
        ring = &AddImage("Ring", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &button->sceneObject());
        offer = &place.AddComponent<ScalingRewardButton>();
        offer->button.Reset(button);
        offer->progressFill.Reset(ring);
        offer->appearDuration = 2.0f;
        offer->reward.AddListener([this] { ++taken; });
        offer->timeout.AddListener([this] { ++ranOut; });
        place.SetActive(true);
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60); }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }

    engine::ui::Button* button = nullptr;
    engine::ui::Image* ring = nullptr;
    ScalingRewardButton* offer = nullptr;
    int taken = 0;
    int ranOut = 0;
};

TEST_F(ScalingRewardButtonTest, APressOnAShownOfferPaysAndOneReachingAHiddenOfferDoesNot) {
    offer->Show();
    ASSERT_TRUE(ui.Click("Canvas/Offer/Button"));
    EXPECT_EQ(taken, 1);
    // A click queued in the frame the offer went away still reaches the button's listeners.
    offer->Hide();
    button->onClick.Invoke();
    EXPECT_EQ(taken, 1) << "nothing is paid for an offer no longer on screen";
    EXPECT_EQ(ranOut, 0);
}

TEST_F(ScalingRewardButtonTest, AnOfferRunsOutOnceWhenItsTimeIsUpAndStartsAfreshWhenShownAgain) {
    offer->Show();
    Seconds(1.9);
    EXPECT_TRUE(offer->IsShown());
    EXPECT_EQ(ranOut, 0);
    Seconds(0.2);
    EXPECT_FALSE(offer->IsShown());
    EXPECT_EQ(ranOut, 1);
    Seconds(3.0);
    EXPECT_EQ(ranOut, 1) << "a hidden offer does not run out again";
    EXPECT_EQ(taken, 0);

    offer->Show();
    EXPECT_FLOAT_EQ(offer->time, 0.0f);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f) << "the ring full again";
    Seconds(1.0);
    EXPECT_TRUE(offer->IsShown()) << "its time counts from the new showing";
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.02f);
}

TEST_F(ScalingRewardButtonTest, AnOfferWithNoTimeRunsOutAtItsFirstFrameWithAnEmptyRing) {
    offer->appearDuration = 0.0f;
    offer->Show();
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    Frame();
    EXPECT_FALSE(offer->IsShown());
    EXPECT_EQ(ranOut, 1);
}

}  // namespace
}  // namespace Tollerby::Rvs::Ui
