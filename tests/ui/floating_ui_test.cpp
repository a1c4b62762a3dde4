/*
 * Follows flying coins and crystals from their start to the counter in `dest` and checks when
 * their amount reaches the save. Play starts the flight and each frame then moves the object.
 * Payment comes on arrival, after ten seconds without arriving, or when the counter is gone, but
 * not when the object itself is removed first.
 */
#include "ui/floating_ui.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/transform.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class FloatingUiTest : public testing::HudTest {
protected:
    // A counter at the top right and a coin at `from` (screen pixels; the canvas is 1280 × 720).
    FloatingMoney& Coin(glm::vec2 from, int64_t amount = 25) {
        counter = &AddUi("Counter", {500.0f, 300.0f}, {80.0f, 80.0f});
        auto& coin = AddUi("Coin", {0.0f, 0.0f}, {40.0f, 40.0f}).AddComponent<FloatingMoney>();
        coin.SetScreenPosition(from);
        coin.dest.Reset(counter);
        coin.amount = amount;
        // No random burst, so the path is predictable and the tests can check it exactly.
        coin.randomForce = 0.0f;
        return coin;
    }
    glm::vec2 CounterAt() const { return glm::vec2(counter->transform().position()); }

    engine::SceneObject* counter = nullptr;
};

TEST_F(FloatingUiTest, ACoinSpawnedOnItsTargetPaysAtOnce) {
    // The counter sits at (640 + 500, 360 + 300) = (1140, 660) on the screen. The coin is 2 pixels
    // off on each axis, about 2.8 in all, which is within the threshold.
    FloatingMoney& coin = Coin({1138.0f, 662.0f});
    ASSERT_LT(glm::distance(coin.screenPosition(), CounterAt()), coin.threshold);
    coin.Play();
    EXPECT_TRUE(coin.hasArrived());
    EXPECT_EQ(save->money, 25) << "paid in the same frame as Play";
}

TEST_F(FloatingUiTest, ItIsPutOnTheScreenPointAskedForUnderAMovedAndScaledParent) {
    // The HUD's flying layer need not fill the screen at scale 1: the point is met all the same.
    engine::SceneObject& layer = AddUi("Flying", {-120.0f, 45.0f}, {600.0f, 400.0f});
    layer.transform().SetLocalScale({0.5f, 2.0f, 1.0f});
    auto& coin = AddUi("Coin", {0.0f, 0.0f}, {40.0f, 40.0f}, &layer).AddComponent<FloatingMoney>();
    for (const glm::vec2 point :
         {glm::vec2(100.0f, 100.0f), glm::vec2(900.0f, 250.0f), glm::vec2(640.0f, 360.0f)}) {
        coin.SetScreenPosition(point);
        EXPECT_NEAR(coin.screenPosition().x, point.x, 1e-3f);
        EXPECT_NEAR(coin.screenPosition().y, point.y, 1e-3f);
    }
}

TEST_F(FloatingUiTest, WithoutABurstItFliesStraightToTheCounterAndPaysOnce) {
    FloatingMoney& coin = Coin({100.0f, 100.0f});
    const glm::vec2 start = coin.screenPosition();
    const glm::vec2 direction = glm::normalize(CounterAt() - start);
    // The coin is destroyed during the loop; the Ref then turns false, where a plain reference
    // would dangle.
    engine::Ref<FloatingMoney> ref(&coin);
    coin.Play();
    int frames = 0;
    while (ref && frames < 600) {
        const glm::vec2 offset = ref->screenPosition() - start;
        // The direction has length 1, so this cross product is the distance in pixels from the
        // straight line.
        EXPECT_NEAR(offset.x * direction.y - offset.y * direction.x, 0.0f, 0.01f) << "off the line";
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(ref) << "the coin is gone once it arrived";
    // Under two seconds, so the payment came from arriving and not from the ten-second limit.
    EXPECT_LT(frames, 120);
    EXPECT_EQ(save->money, 25);
    Frames(10);
    EXPECT_EQ(save->money, 25);
}

TEST_F(FloatingUiTest, FrictionOfOneFrameMovesItOnlyByThisFramesPull) {
    FloatingMoney& coin = Coin({100.0f, 360.0f});
    // Friction takes away all the speed of the frame before. Each step is then 600 / 60 = 10
    // pixels, where it would otherwise keep growing.
    coin.friction = 60.0f;  // × 1/60 s = 1
    coin.speed = 600.0f;    // 10 pixels of pull a frame
    coin.Play();
    glm::vec2 last = coin.screenPosition();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_NEAR(glm::distance(coin.screenPosition(), last), 10.0f, 1e-3f);
        last = coin.screenPosition();
    }
}

TEST_F(FloatingUiTest, ACoinThatNeverArrivesIsPaidAfterTenSeconds) {
    FloatingMoney& coin = Coin({100.0f, 100.0f});
    coin.speed = 0.0f;  // no pull: it hangs where it is
    coin.Play();
    // 599 frames are 9.98 s, just short of the limit; the 3 after them reach 10.03 s.
    Frames(599);
    EXPECT_EQ(save->money, 0);
    Frames(3);
    EXPECT_EQ(save->money, 25);
}

TEST_F(FloatingUiTest, ACoinWhoseCounterWentAwayStillPays) {
    FloatingMoney& coin = Coin({100.0f, 100.0f});
    coin.Play();
    world->Destroy(counter);
    Frames(2);
    EXPECT_EQ(save->money, 25);
}

TEST_F(FloatingUiTest, ACoinRemovedBeforeItArrivesPaysNothing) {
    FloatingMoney& coin = Coin({100.0f, 100.0f});
    coin.Play();
    Frames(2);
    world->Destroy(&coin.sceneObject());
    // The same flight takes fewer than 120 frames when left alone, so a payment still to come
    // would have shown up.
    Frames(200);
    EXPECT_EQ(save->money, 0);
}

TEST_F(FloatingUiTest, ACrystalPaysCrystals) {
    counter = &AddUi("Counter", {0.0f, 0.0f});
    auto& gem = AddUi("Gem").AddComponent<FloatingGem>();
    gem.dest.Reset(counter);
    gem.amount = 7;
    gem.Play();
    EXPECT_EQ(save->gem, 7);
    EXPECT_EQ(save->money, 0);
}

}  // namespace
}  // namespace Tollerby::Ui
