/*
 * Checks that an object with a life time is destroyed when the time is up, or at once when it is
 * hidden earlier. Each effect is watched through a Ref, which turns false when its object goes.
 */
#include "game/destroy_after.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class DestroyAfterTest : public ::testing::Test {
protected:
    engine::Ref<engine::SceneObject> Effect(float lifeTime) {
        engine::SceneObject& o = world.CreateObject("Effect", &parent);
        o.AddComponent<DestroyAfter>().lifeTime = lifeTime;
        return engine::Ref<engine::SceneObject>(&o);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    engine::World world;
    // Declared after the world because its initializer uses it.
    engine::SceneObject& parent = world.CreateObject("Parent");
};

TEST_F(DestroyAfterTest, TheObjectGoesItsLifeTimeAfterItStarts) {
    const auto effect = Effect(0.5f);
    // At 60 frames a second, 0.5 seconds are 30 frames; two more leave room for the start and the
    // removal.
    Frames(30);
    EXPECT_TRUE(effect) << "still within its time";
    Frames(2);
    EXPECT_FALSE(effect);
}

TEST_F(DestroyAfterTest, HiddenBeforeItsTimeItGoesAtOnceInsteadOfStayingFrozen) {
    const auto effect = Effect(0.5f);
    const auto other = Effect(0.5f);
    Frames(10);
    // The parent hides (a panel put away mid-effect); the effect's countdown stops with it.
    parent.SetActive(false);
    // Only 11 of the 30 frames have passed, so the countdown cannot be what removes them.
    Frames(1);
    EXPECT_FALSE(effect);
    EXPECT_FALSE(other);
    parent.SetActive(true);
    Frames(60);
    EXPECT_EQ(parent.childCount(), 0u) << "nothing comes back with the parent";
}

}  // namespace
