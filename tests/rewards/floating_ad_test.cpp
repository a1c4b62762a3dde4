// The drifting offer on a screen canvas: its ride from the top edge of its area to the bottom
// with the sideways sway, where it waits between rides, and the ride cut short when the offer
// is taken or has nowhere to go.

#include "rewards/floating_ad.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "rewards/scaling_reward_button.hpp"

namespace Tollerby::Rvs {
namespace {

class FloatingAdTest : public engine::ui::testing::UiFixture {
protected:
    FloatingAdTest() {
        engine::log::SetConsoleOutput(false);
        // A 200 x 400 area in the middle of the screen; the offer rides on a 100 x 100 child.
        engine::SceneObject& area =
            Add("Area", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 400}});
        area.SetActive(false);
        engine::SceneObject& floatsObject =
            Add("Floats", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, &area);
        floats = floatsObject.GetComponent<engine::ui::RectTransform>();
        engine::SceneObject& place =
            Add("Offer", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &floatsObject);
        button = &AddButton("Button", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &place);
        button->sceneObject().SetActive(false);
        offer = &place.AddComponent<Ui::ScalingRewardButton>();
        offer->button.Reset(button);
        offer->appearDuration = 100.0f;
        offer->reward.AddListener([this] { ++taken; });
        drift = &area.AddComponent<FloatingAd>();
        drift->floats.Reset(floats);
        drift->offer.Reset(offer);
        drift->speed = 100.0f;  // 400 units down: 4 s
        drift->cycleSpeed = 2.0f;
        drift->cycleSize = 0.5f;
        drift->startInterval = {1000.0f, 1000.0f};  // the tests start the rides
        area.SetActive(true);
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60); }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }

    engine::ui::RectTransform* floats = nullptr;
    engine::ui::Button* button = nullptr;
    Ui::ScalingRewardButton* offer = nullptr;
    FloatingAd* drift = nullptr;
    int taken = 0;
};

TEST_F(FloatingAdTest, BetweenRidesTheOfferWaitsAboveTheArea) {
    EXPECT_FALSE(floats->sceneObject().activeSelf());
    EXPECT_EQ(floats->anchoredPosition(), glm::vec2(0.0f, 400.0f)) << "twice the top edge";
}

TEST_F(FloatingAdTest, ARideSinksFromTheTopEdgeToTheBottomSwaying) {
    drift->Play();
    EXPECT_TRUE(offer->IsShown());
    EXPECT_EQ(floats->anchoredPosition(), glm::vec2(0.0f, 200.0f)) << "the top edge's middle";
    Seconds(1.0);
    const float t = 1.0f;
    EXPECT_NEAR(floats->anchoredPosition().y, 200.0f - 100.0f * t, 0.5f);
    EXPECT_NEAR(floats->anchoredPosition().x, std::sin(t * 2.0f) * 0.5f * 100.0f, 0.5f);
    Seconds(3.2);
    EXPECT_FALSE(drift->IsPlaying());
    EXPECT_FALSE(floats->sceneObject().activeSelf()) << "past the bottom edge it has gone";
    EXPECT_EQ(floats->anchoredPosition(), glm::vec2(0.0f, 400.0f));
    EXPECT_EQ(taken, 0);
}

TEST_F(FloatingAdTest, TakingTheOfferEndsTheRide) {
    drift->Play();
    Seconds(1.0);
    ui.Click("Canvas/Area/Floats/Offer/Button");
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(drift->IsPlaying());
    EXPECT_FALSE(floats->sceneObject().activeSelf());
}

TEST_F(FloatingAdTest, WithNoSpeedThereIsNoRide) {
    drift->speed = 0.0f;
    drift->Play();
    Frame();
    EXPECT_FALSE(drift->IsPlaying());
    EXPECT_FALSE(floats->sceneObject().activeSelf());
}

}  // namespace
}  // namespace Tollerby::Rvs
