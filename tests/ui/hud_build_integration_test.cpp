// A whole station built in the crew scene with the real HUD: every block's coin flies from the
// block to the money counter and pays there, once. The build ends with coins still in the air;
// they land afterwards, and the balance is exactly the station's block income.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "building/block_income.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "game/crew_showcase.hpp"
#include "platform/core/log.hpp"
#include "support/game_scene_world.hpp"
#include "ui/floating_ui.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {
namespace {

size_t CoinsInFlight(engine::World& world) {
    engine::SceneObject* flying = world.Find("Hud/Flying");
    if (!flying) return 0;
    std::vector<FloatingMoney*> coins;
    flying->GetComponentsInChildren(coins);
    return coins.size();
}

TEST(HudBuildIntegration, EveryBlockOfAStationPaysItsCoinOnceAtTheCounter) {
    engine::log::Capture log;
    testing_support::GameSceneWorld scene;
    engine::World& world = scene.world;
    ASSERT_TRUE(scene.Load("CrewShowcase"));
    auto* director = scene.Find<BuildHelper::CrewShowcase>("Director");
    ASSERT_NE(director, nullptr);
    director->builtShare = 0.0f;  // the crew builds every block
    director->speed = 30.0f;
    director->drones = 0;  // only the blocks pay here
    world.Frame(1.0 / 60);
    Systems::WorkerManager* workers = director->workers.get();
    ASSERT_NE(workers, nullptr);
    const Systems::Station* site = workers->station();
    ASSERT_NE(site, nullptr);
    const int32_t blocks = site->Count();
    const int64_t startMoney = SaveState::Instance().money;
    const int64_t perBlock = Systems::BlockIncome::Built(Systems::BlockIncome::Current());
    ASSERT_GT(perBlock, 0);

    size_t mostInFlight = 0;
    int frames = 0;
    while (!site->IsDone() && frames < 60 * 60 * 10) {
        world.Frame(1.0 / 60);
        mostInFlight = std::max(mostInFlight, CoinsInFlight(world));
        ++frames;
    }
    ASSERT_TRUE(site->IsDone()) << "the crew finishes within ten minutes";
    std::printf("%d blocks in %d frames, %zu coins in flight at most\n", blocks, frames, mostInFlight);
    EXPECT_GT(mostInFlight, 1u) << "coins were flying while the crew built";
    // The last blocks' coins are still on their way when the station is done.
    EXPECT_GT(CoinsInFlight(world), 0u);
    EXPECT_LT(SaveState::Instance().money, startMoney + perBlock * blocks);
    for (int i = 0; i < 60 * 11 && CoinsInFlight(world) > 0; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(CoinsInFlight(world), 0u);
    EXPECT_EQ(SaveState::Instance().money, startMoney + perBlock * blocks) << blocks << " blocks";
    world.Frame(1.0 / 60);
    EXPECT_EQ(SaveState::Instance().money, startMoney + perBlock * blocks) << "nothing paid twice";
    EXPECT_EQ(log.CountErrors(), 0u);
}

}  // namespace
}  // namespace Tollerby::Ui
