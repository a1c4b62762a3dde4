#include "platform/services/main_thread_dispatcher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.hpp"

using engine::services::MainThreadDispatcher;

TEST(MainThreadDispatcher, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheNextFrameInOrder) {
    engine::World world;
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    auto hook = engine::services::AttachToFrame(world, dispatcher);
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;

    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            dispatcher->Post([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "posting runs nothing by itself";

    world.Frame(1.0 / 60);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcher, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
    engine::World world;
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    auto hook = engine::services::AttachToFrame(world, dispatcher);
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        dispatcher->Post(again);
    };
    dispatcher->Post(again);
    world.Frame(1.0 / 60);
    EXPECT_EQ(runs, 1);
    world.Frame(1.0 / 60);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadDispatcher, ADetachedHookNoLongerDrains) {
    engine::World world;
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    std::vector<double> pumpedAt;
    auto hook =
        engine::services::AttachToFrame(world, dispatcher, [&](double now) { pumpedAt.push_back(now); });
    int runs = 0;
    dispatcher->Post([&] { ++runs; });
    world.Frame(0.25);
    hook.Detach();
    dispatcher->Post([&] { ++runs; });
    world.Frame(0.25);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dispatcher->pendingCount(), 1u);
    ASSERT_EQ(pumpedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(pumpedAt[0], 0.25) << "the per-frame step gets the world's real time";
}
