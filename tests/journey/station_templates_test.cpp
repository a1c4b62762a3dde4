// The authored station templates under content/Prefab/stations: generated, loadable, sized
// and shaped as the game expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "building/station.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/physics/box_collider.hpp"

namespace Tollerby::Systems {
namespace {

namespace fs = std::filesystem;

// Goes up two levels from the fixtures folder, the tests' one fixed point in the source tree.
fs::path RepoRoot() {
    return fs::path(RAMBLEWICK_TEST_FIXTURES_DIR).parent_path().parent_path();
}

// Station order: three biomes of five, each numbered from 01.
std::vector<std::string> AuthoredNames() {
    // The order matters as well as the names: a station's place in this list is its level, and the
    // size test expects growth along it. The first is Meadow01, the sixth Tundra01 and the last
    // Desert05.
    std::vector<std::string> names;
    for (const char* biome : {"Meadow", "Tundra", "Desert"})
        for (int i = 1; i <= 5; ++i) names.push_back(std::string(biome) + "0" + std::to_string(i));
    return names;
}

class StationTemplatesTest : public ::testing::Test {
protected:
    // Works on the repository's own content folder, so these tests judge the station files
    // themselves; they only read there.
    StationTemplatesTest() : world(Options()) {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(world.services().components());
        manager = &world.CreateObject("Stations").AddComponent<StationManager>();
        manager->StationTemplateNames = AuthoredNames();
    }
    static engine::World::Options Options() {
        engine::World::Options o;
        o.contentDir = (RepoRoot() / "content").string();
        return o;
    }

    engine::World world;
    StationManager* manager = nullptr;
};

TEST_F(StationTemplatesTest, TheFolderHoldsExactlyTheFifteenStations) {
    std::set<std::string> files;
    // Looks at the folder itself, not at subfolders, and takes each file name without its
    // extension to match the template names.
    for (const auto& entry : fs::directory_iterator(RepoRoot() / "content" / "Prefab" / "stations"))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    const std::vector<std::string> names = AuthoredNames();
    // Comparing whole sets catches a missing station and a stray file alike.
    EXPECT_EQ(files, std::set<std::string>(names.begin(), names.end()));
}

TEST_F(StationTemplatesTest, TemplatesMatchTheirGenerator) {
    // A machine without python3 skips the test rather than failing it, as it can't run the
    // generator.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command =
        "python3 " + (RepoRoot() / "tools" / "stations" / "generate.py").string() + " --check > /dev/null";
    // The exit status alone decides. Only standard output is thrown away, so what the script
    // writes to standard error still shows.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(StationTemplatesTest, EveryStationLoadsWhole) {
    // Carried from one station to the next; starting at 0 lets the first one pass the growth
    // check.
    int previousCount = 0;
    for (int i = 0; i < manager->StationLength(); ++i) {
        const std::string& name = manager->StationTemplateNames[static_cast<size_t>(i)];
        // A new capture for each station, so a warning is put down to the station that caused it.
        engine::log::Capture log;
        manager->Spawn(i);
        ASSERT_TRUE(manager->LoadEnd()) << name;
        // Good for this pass only: the station is never made current, so the next Spawn replaces
        // it.
        Station& s = *manager->asyncResult;
        EXPECT_EQ(log.lines().size(), 0u) << name << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_EQ(s.sceneObject().name(), name) << "the root names the template in developer lines";

        EXPECT_GE(s.Count(), 80) << name;
        EXPECT_LE(s.Count(), 3500) << name;
        EXPECT_GT(s.Count(), previousCount) << name << ": stations grow from one to the next";
        previousCount = s.Count();
        // One block per grid cell: nothing in these templates shares a cell.
        EXPECT_EQ(s.dict.size(), static_cast<size_t>(s.Count())) << name;

        // Stops here when the pivot root is missing, as the next line reads through it.
        ASSERT_TRUE(s.confettiPivotRoot) << name;
        EXPECT_GE(s.confettiPivotRoot->childCount(), 3u) << name;

        // The site's box covers every block (with the blocks' own extent).
        const engine::BoxCollider* collider = s.sceneObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << name;
        const engine::Bounds site = collider->bounds();
        int cubes = 0;
        for (const auto& u : s.units) {
            // Blocks are taken as unit cubes around their position. If two opposite corners lie in
            // the box, the whole cube does, so testing plus and minus 0.5 on all axes is enough.
            const glm::vec3 p = u->sceneObject().transform().position();
            EXPECT_TRUE(site.Contains(p + glm::vec3(0.5f)) && site.Contains(p - glm::vec3(0.5f)))
                << name << ": " << u->sceneObject().name() << " outside the site";
            const auto* filter = u->sceneObject().GetComponent<engine::MeshFilter>();
            const auto* renderer = u->sceneObject().GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(filter && renderer) << name;
            // A match at position 0 means that the name starts with the prefix.
            EXPECT_EQ(filter->meshName.rfind("Block_", 0), 0u) << name << ": " << filter->meshName;
            EXPECT_FALSE(renderer->materials.empty()) << name;
            // Adds 1 for a cube and 0 for another shape.
            cubes += u->isCube;
        }
        // Cubes carry the walls and floors; the other shapes dress them.
        EXPECT_GT(cubes, s.Count() / 2) << name;
        // Strictly fewer, so each station needs at least one block that isn't a cube.
        EXPECT_LT(cubes, s.Count()) << name;
        // Every block stands on the ground or on the station: nothing below the site.
        EXPECT_GE(s.bounds.min().y, 0.0f) << name;
    }
}

TEST_F(StationTemplatesTest, TheLargestStationLoadsInTheBackground) {
    world.resources().deterministic = true;
    // The last station is the largest because the sizes grow along the list, as the test above
    // demands.
    manager->SpawnAsync(manager->StationLength() - 1);
    int frames = 0;
    // The cap leaves room: even 3500 blocks, the most a station may have, need only 48 creation
    // frames at 74 a frame.
    while (!manager->LoadEnd() && frames < 200) {
        world.Frame(1.0 / 60);
        ++frames;
    }
    ASSERT_TRUE(manager->LoadEnd());
    // The bound below rounds up in whole numbers: 74 blocks give (74 + 73) / 74 = 1 frame, and 75
    // give 148 / 74 = 2.
    const Station& s = *manager->asyncResult;
    // ceil(n / 74) creation frames after the template has been read and created.
    EXPECT_GE(frames, (s.Count() + Station::kBlocksPerFrame - 1) / Station::kBlocksPerFrame);
    // Promotes the very object that was loaded, without making a copy, so the address must stay
    // the same.
    manager->SpawnAsyncEnd();
    EXPECT_EQ(manager->current.get(), &s);
}

}  // namespace
}  // namespace Tollerby::Systems
