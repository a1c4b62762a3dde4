/*
 * Checks a pool that keeps released objects for reuse instead of destroying them. Release takes
 * effect only at the end of the frame, so the tests run a Frame before they look at keptCount or
 * call Take. Take then hands a kept object to any parent and switches it on, or returns null.
 * Journals record the callbacks an object receives on the way, and Ref shows whether an object
 * still exists.
 */
#include "platform/core/object_pool.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "support/recording_component.hpp"

using testing_support::AddRecorder;
using testing_support::Journal;

namespace engine {
namespace {
constexpr double kDt = 1.0 / 60.0;

TEST(ObjectPool, AReleasedObjectIsSeenThroughItsFrameThenKeptOffAndComesBackLastWithoutASecondStart) {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    World world;
    auto& pool = world.CreateObject("Pools").AddComponent<ObjectPool>();
    SceneObject& layer = world.CreateObject("Layer");
    SceneObject& coin = world.CreateObject("Coin", &layer);
    auto& recorder = AddRecorder(coin, j, "coin");
    world.CreateObject("Other", &layer);
    world.Frame(kDt);
    j.clear();

    // Released from the frame's ticks, as a reward is when it lands.
    bool release = true, onWhenDrawn = false;
    // The flag lets the release happen once only; the coin ticks again after it is taken back and
    // would otherwise release itself anew.
    recorder.onUpdate = [&](testing_support::Recorder&) {
        if (release) pool.Release(coin);
        release = false;
    };
    // The Render phase falls between the release in Update and the end of the frame, so it catches
    // the coin while it must still be active.
    world.AddFrameHook(FramePhase::Render, [&](World&) { onWhenDrawn = coin.activeInHierarchy(); });
    world.Frame(kDt);
    EXPECT_TRUE(onWhenDrawn) << "drawn in the frame it was released in, as a destroyed one is";
    EXPECT_FALSE(coin.activeInHierarchy()) << "switched off at the frame's end";
    EXPECT_EQ(layer.childCount(), 1u) << "and out of its layer";
    EXPECT_EQ(pool.keptCount(), 1u);
    // LateUpdate still comes after the release, and there is OnDisable but no OnDestroy: the
    // object is kept, not destroyed.
    EXPECT_EQ(j, (Journal{"coin:Update", "coin:LateUpdate", "coin:OnDisable"}));

    j.clear();
    EXPECT_EQ(pool.Take(layer), &coin);
    EXPECT_TRUE(coin.activeInHierarchy());
    // The coin was child 0 before its release. Only Other is left in the layer, so coming back
    // last makes it child 1.
    EXPECT_EQ(coin.siblingIndex(), 1u) << "the last child, where a new one would go";
    EXPECT_EQ(pool.keptCount(), 0u);
    world.Frame(kDt);
    EXPECT_EQ(j, (Journal{"coin:OnEnable", "coin:Update", "coin:LateUpdate"})) << "no second Awake or Start";
    EXPECT_EQ(pool.Take(layer), nullptr) << "nothing else kept";
}

TEST(ObjectPool, NothingIsLentDuringAnActivationWalkAndAKeptObjectServesAnyParent) {
    Journal j;
    World world;
    auto& pool = world.CreateObject("Pools").AddComponent<ObjectPool>();
    SceneObject& layer = world.CreateObject("Layer");
    SceneObject& coin = world.CreateObject("Coin", &layer);
    pool.Release(coin);
    world.Frame(kDt);
    ASSERT_EQ(pool.keptCount(), 1u);

    // Switched on inside another object's OnEnable, it would stay off until the walk ends.
    SceneObject& late = world.CreateObject("Late");
    late.SetActive(false);
    // Starts as a non-null pointer, so a null afterwards proves both that OnEnable ran and that
    // Take refused.
    SceneObject* takenInWalk = &late;
    AddRecorder(late, j, "late").onEnable = [&](testing_support::Recorder&) {
        takenInWalk = pool.Take(layer);
    };
    late.SetActive(true);
    EXPECT_EQ(takenInWalk, nullptr);
    EXPECT_EQ(pool.keptCount(), 1u);

    SceneObject& other = world.CreateObject("Other");
    // The coin was released from layer, yet it is lent to an object that never held it, and its
    // parent changes to match.
    EXPECT_EQ(pool.Take(other), &coin);
    EXPECT_EQ(coin.parent(), &other);
    EXPECT_TRUE(coin.activeInHierarchy());
}

TEST(ObjectPool, WhatItKeepsOutlivesItsLayerAndGoesWithThePoolAndAnOffPoolDestroysWhatItIsGiven) {
    World world;
    SceneObject& pools = world.CreateObject("Pools");
    auto& pool = pools.AddComponent<ObjectPool>();
    SceneObject& layer = world.CreateObject("Layer");
    Ref<SceneObject> a(&world.CreateObject("A", &layer));
    pool.Release(*a);
    world.Frame(kDt);
    // The coin's former layer goes while A is kept; had A stayed its child, it would have been
    // destroyed along with it.
    world.Destroy(&layer);
    world.Frame(kDt);
    ASSERT_TRUE(a) << "kept apart from the layer it flew in";
    SceneObject& next = world.CreateObject("Next");
    EXPECT_EQ(pool.Take(next), a.get());

    // Released and destroyed in the same frame: destroyed.
    Ref<SceneObject> b(&world.CreateObject("B", &next));
    // Both requests wait for the same frame's end, where the destroy wins whichever came first in
    // the code; the pool must not count B as kept.
    pool.Release(*b);
    world.Destroy(b.get());
    world.Frame(kDt);
    EXPECT_FALSE(b);
    EXPECT_EQ(pool.keptCount(), 0u);

    // A pool that goes takes what it keeps with it.
    pool.Release(*a);
    world.Frame(kDt);
    ASSERT_EQ(pool.keptCount(), 1u);
    world.Destroy(&pools);
    // Two frames pass before the check, so what the pool kept may go one frame later than the pool
    // itself.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_FALSE(a);

    // A pool switched off keeps nothing: what it is given is destroyed as Destroy would.
    auto& off = world.CreateObject("OffPools").AddComponent<ObjectPool>();
    off.SetEnabled(false);
    Ref<SceneObject> d(&world.CreateObject("D", &next));
    // Even a pool that is off does not destroy at once: D stays active until the frame ends, and
    // only then does its Ref turn empty.
    off.Release(*d);
    EXPECT_TRUE(d->activeInHierarchy()) << "until the frame's end";
    world.Frame(kDt);
    EXPECT_FALSE(d);
}

}  // namespace
}  // namespace engine
