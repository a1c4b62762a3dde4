#include "game/crew_showcase.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace Tollerby::BuildHelper {
namespace {

TEST(CrewShowcaseTest, TheShowcaseSceneSetsACrewToWorkWithoutTouchingTheSave) {
    engine::log::SetConsoleOutput(false);
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    {
        engine::log::Capture log;
        engine::World world;
        RegisterGameComponents(world.services().components());
        world.services().SetPreferences(prefs);
        ASSERT_NE(world.scenes().LoadScene("CrewShowcase", /*additive=*/false), nullptr);
        for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);
        EXPECT_EQ(log.CountErrors(), 0u);
        engine::SceneObject* director = world.Find("Director");
        ASSERT_NE(director, nullptr);
        CrewShowcase* showcase = director->GetComponent<CrewShowcase>();
        ASSERT_NE(showcase, nullptr);
        Systems::WorkerManager* workers = showcase->workers.get();
        ASSERT_NE(workers, nullptr);
        EXPECT_TRUE(workers->Building);
        ASSERT_EQ(workers->workers.size(), static_cast<size_t>(showcase->crewSize));
        int working = 0;
        for (const auto& w : workers->workers) working += w->Working;
        EXPECT_GT(working, showcase->crewSize / 2) << "the crew is at work";
        const Systems::Station* site = workers->station();
        ASSERT_NE(site, nullptr);
        EXPECT_GT(site->DoneCount(), 0);
        EXPECT_FALSE(site->IsDone());
        EXPECT_GT(workers->packages->packages.size(), 1u) << "a pile at the deposit";
    }
    EXPECT_FALSE(prefs->HasKey(std::string(SaveState::SaveKey))) << "the showcase never saves";
}

}  // namespace
}  // namespace Tollerby::BuildHelper
