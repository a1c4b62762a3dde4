/*
 * Shows single stations from the repository's real content through the preview and checks both the
 * refusal of bad indices and the view of the camera. Unlike the station manager, which clamps an
 * index, the preview returns false and logs the valid range.
 */
#include "journey/station_preview.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "building/station.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"

namespace Tollerby::BuildHelper {
namespace {

namespace fs = std::filesystem;

engine::World::Options RepoContent() {
    engine::World::Options o;
    // Each parent_path drops the last part of the path, so the fixtures folder has to lie two
    // levels below the repository root.
    o.contentDir = (fs::path(RAMBLEWICK_TEST_FIXTURES_DIR).parent_path().parent_path() / "content").string();
    return o;
}

TEST(StationPreview, AStationBeyondTheCatalogueIsRefusedNotClamped) {
    engine::log::SetConsoleOutput(false);
    // 15 is the first index past the end and -1 the last one before the start. Each gets a fresh
    // world, so no index sees what another left.
    for (int index : {15, 99, -1}) {
        engine::World world(RepoContent());
        RegisterGameComponents(world.services().components());
        engine::log::Capture capture;
        EXPECT_FALSE(ShowStationPreview(world, index)) << index;
        EXPECT_EQ(capture.Matching("there are 15 stations, 0 to 14").size(), 1u) << index;
    }
}

TEST(StationPreview, ShowsTheStationCompleteAndFramesIt) {
    engine::log::SetConsoleOutput(false);
    engine::World world(RepoContent());
    RegisterGameComponents(world.services().components());
    ASSERT_TRUE(ShowStationPreview(world, 14));
    world.Frame(1.0 / 60);
    auto* manager = world.Find("Stations")->GetComponent<Systems::StationManager>();
    ASSERT_TRUE(manager->current);
    const Systems::Station& station = *manager->current;
    EXPECT_EQ(station.sceneObject().name(), "Desert05") << "the last station";
    for (const auto& u : station.units) ASSERT_TRUE(u->sceneObject().activeInHierarchy());

    // The camera stands on the track side, above, and sees the whole station.
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    // The aspect ratio decides what fits across the view, so the size is fixed before the frame
    // and the projections below.
    camera->SetTargetSize(1280, 720);
    world.Frame(1.0 / 60);
    // The track lies on the side of smaller z.
    EXPECT_LT(camera->transform().position().z, station.transform().position().z);
    EXPECT_GT(camera->transform().position().y, 10.0f);
    for (const auto& u : station.units) {
        // Viewport x and y run from 0 to 1 across the picture, and a positive z means in front of
        // the camera. Block centres are tested, not their corners.
        const glm::vec3 v = camera->WorldToViewportPoint(u->sceneObject().transform().position());
        ASSERT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0) << u->sceneObject().name();
    }
}

}  // namespace
}  // namespace Tollerby::BuildHelper
