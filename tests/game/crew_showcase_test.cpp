/*
 * Loads the showcase scene with its real content, lets it run for 300 frames, and checks that a
 * full crew is building a station without errors. The same preference store is then examined to
 * see that no game was saved.
 */
#include "game/crew_showcase.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/game_scene_world.hpp"

namespace Tollerby::BuildHelper {
namespace {

TEST(CrewShowcaseTest, TheShowcaseSceneSetsACrewToWorkWithoutTouchingTheSave) {
    // Held outside the block so that it outlives the scene: the check at the end also covers
    // anything written while the scene is torn down.
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    {
        engine::log::Capture log;
        testing_support::GameSceneWorld scene(prefs);
        ASSERT_TRUE(scene.Load("CrewShowcase"));
        scene.Frames(300);
        EXPECT_EQ(log.CountErrors(), 0u);
        CrewShowcase* showcase = scene.Find<CrewShowcase>("Director");
        ASSERT_NE(showcase, nullptr);
        Systems::WorkerManager* workers = showcase->workers.get();
        ASSERT_NE(workers, nullptr);
        EXPECT_TRUE(workers->Building);
        ASSERT_EQ(workers->workers.size(), static_cast<size_t>(showcase->crewSize));
        int working = 0;
        for (const auto& w : workers->workers) working += w->Working;
        // Workers may be between tasks at the frame looked at, so more than half is enough.
        EXPECT_GT(working, showcase->crewSize / 2) << "the crew is at work";
        const Systems::Station* site = workers->station();
        ASSERT_NE(site, nullptr);
        EXPECT_GT(site->DoneCount(), 0);
        // Together with the count above 0, this places frame 300 in the middle of a build.
        EXPECT_FALSE(site->IsDone());
        EXPECT_GT(workers->packages->packages.size(), 1u) << "a pile at the deposit";
    }
    EXPECT_FALSE(prefs->HasKey(std::string(SaveState::SaveKey))) << "the showcase never saves";
}

}  // namespace
}  // namespace Tollerby::BuildHelper
