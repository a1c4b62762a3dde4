/*
 * Checks a station from its creation to its last finished block. Creation registers the blocks,
 * either at once or in chunks over several frames, and sorts them into hand-out order. A block
 * then goes from unready to ready with TryGetUnreadyUnit, to doing with StartBuildingUnit and to
 * done with DoneBuildingUnit. Finishing a block also covers the faces of its neighbours, raises
 * its column's height and removes blocks that have become enclosed. StationManager::asyncLoadEnd
 * is static and selects the creation mode, so it is set before a station is created.
 */
#include "building/station.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "building/building_components.hpp"
#include "building/station_test_support.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/gfx_components.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::Systems {
namespace {

using station_test::Block;
using station_test::StationJson;

// Builds stations from block lists in a plain world, without game, train or crew. The component
// registry is the fixture's own and has to be passed along in the instantiate options.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetConsoleOutput(false);
        // The station templates name both graphics components, such as MeshFilter, and building
        // components, so both sets are registered.
        engine::RegisterGfxComponents(registry);
        RegisterBuildingComponents(registry);
    }

    // Creates a station from blocks; immediate registers everything inside the creation.
    Station& Create(const std::vector<Block>& blocks, bool immediate = true,
                    engine::SceneObject* parent = nullptr, const std::string& name = "TestStation") {
        // The template is stored in the fixture so that it outlives this call; a background
        // creation goes on over later frames.
        templates.push_back(std::make_unique<engine::Template>("Test/" + name, StationJson(blocks, name)));
        // Written on each call because the flag is static and keeps the value of the station or
        // test before.
        StationManager::asyncLoadEnd = immediate;
        engine::InstantiateOptions options;
        options.registry = &registry;
        options.parent = parent;
        engine::SceneObject* root = engine::Instantiate(world, *templates.back(), options);
        EXPECT_NE(root, nullptr);
        Station* station = root ? root->GetComponent<Station>() : nullptr;
        EXPECT_NE(station, nullptr);
        return *station;
    }

    // Empties the unready list: afterwards the blocks are handed out but not started, and
    // TryGetUnreadyUnit finds nothing more.
    static std::vector<std::string> HandOutOrder(Station& s) {
        std::vector<std::string> names;
        BuildUnit* u = nullptr;
        while (s.TryGetUnreadyUnit(u)) names.push_back(u->sceneObject().name());
        return names;
    }

    static BuildUnit& Unit(Station& s, const std::string& name) {
        // Enclosed blocks are destroyed and leave a null reference in units, so those entries are
        // skipped.
        for (const auto& r : s.units)
            if (r && r->sceneObject().name() == name) return *r;
        // A reference has to be returned even when the name is not found. The failure is recorded
        // and the first block stands in for it.
        ADD_FAILURE() << "no block " << name;
        return *s.units.front();
    }

    // Hands out, starts and finishes the named block.
    static void Finish(Station& s, const std::string& name) {
        // The block is picked by name and not through TryGetUnreadyUnit, so a test can finish
        // blocks in any order it likes.
        BuildUnit& u = Unit(s, name);
        s.StartBuildingUnit(u);
        s.DoneBuildingUnit(u);
    }

    engine::World world;
    engine::ComponentRegistry registry;
    std::vector<std::unique_ptr<engine::Template>> templates;
};

TEST(GridPosition, NeighboursAndRounding) {
    const GridPosition p{3, -2, 7};
    EXPECT_EQ(GridPositionExtensions::left(p), (GridPosition{2, -2, 7}));
    EXPECT_EQ(GridPositionExtensions::right(p), (GridPosition{4, -2, 7}));
    EXPECT_EQ(GridPositionExtensions::up(p), (GridPosition{3, -1, 7}));
    EXPECT_EQ(GridPositionExtensions::down(p), (GridPosition{3, -3, 7}));
    EXPECT_EQ(GridPositionExtensions::forward(p), (GridPosition{3, -2, 8}));
    EXPECT_EQ(GridPositionExtensions::back(p), (GridPosition{3, -2, 6}));

    const std::pair<float, int32_t> cases[] = {
        {2.5f, 2},  {3.5f, 4},    {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},           {0.49f, 0},
        {0.51f, 1}, {-0.51f, -1}, {7.0f, 7},  {-7.0f, -7}, {1e6f + 0.5f, 1000000}};
    for (const auto& [v, expected] : cases) EXPECT_EQ(RoundToEven(v), expected) << v;
}

// Only y loses the half, because a block's centre lies half a unit above the bottom of its cell.
// For (3.5, 2.0, 1.5) x rounds to 4, y is 1.5 and rounds to 2, and z rounds to 2.
TEST_F(StationTest, GridPositionIsLocalCentreLessHalfRoundedToEven) {
    struct Case {
        glm::vec3 local;
        GridPosition expected;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 0.0f}, {0, 0, 0}},   {{2.5f, 1.0f, -0.5f}, {2, 0, 0}},
        {{3.5f, 2.0f, 1.5f}, {4, 2, 2}},   {{-1.0f, 3.5f, -4.0f}, {-1, 3, -4}},
        {{-2.5f, 0.0f, 2.5f}, {-2, 0, 2}},
    };
    std::vector<Block> blocks;
    for (size_t i = 0; i < std::size(cases); ++i)
        blocks.push_back({cases[i].local, "Block_Cube", "c" + std::to_string(i)});
    // The blocks are looked up by name below, since units need not keep the order of the template.
    Station& s = Create(blocks);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Unit(s, "c" + std::to_string(i)).pos, cases[i].expected) << i;
}

// One hand-out example: the blocks as authored, and their names in the order in which they must
// come out.
struct OrderCase {
    const char* what;
    std::vector<Block> blocks;
    std::vector<std::string> expected;
};

TEST_F(StationTest, HandsOutLowestLayerFirstThenLargerAbsZThenLargerAbsX) {
    const OrderCase cases[] = {
        {"lower layer first, whatever z",
         {{{0, 1.5f, 9}, "Block_Cube", "high"}, {{0, 0.5f, 0}, "Block_Cube", "low"}},
         {"low", "high"}},
        {"same height: larger |z| first",
         {{{0, 0.5f, 1}, "Block_Cube", "z1"},
          {{0, 0.5f, -3}, "Block_Cube", "z-3"},
          {{0, 0.5f, 2}, "Block_Cube", "z2"}},
         {"z-3", "z2", "z1"}},
        {"same height and |z|: larger |x| first",
         {{{1, 0.5f, 2}, "Block_Cube", "x1"},
          {{-3, 0.5f, -2}, "Block_Cube", "x-3"},
          {{2, 0.5f, 2}, "Block_Cube", "x2"}},
         {"x-3", "x2", "x1"}},
        {"|z| beats |x|",
         {{{9, 0.5f, 0}, "Block_Cube", "wide"}, {{0, 0.5f, 1}, "Block_Cube", "deep"}},
         {"deep", "wide"}},
    };
    // Each case gets a station of its own. The earlier ones stay in the world and must not disturb
    // the later ones.
    for (const OrderCase& c : cases) {
        Station& s = Create(c.blocks);
        EXPECT_EQ(HandOutOrder(s), c.expected) << c.what;
    }
}

TEST_F(StationTest, OrderIsKeyedOnPositionsRelativeToTheStationRoot) {
    // Far to the left of the origin, world |x| would reverse the order of x = 1 and x = 3.
    engine::SceneObject& site = world.CreateObject("Site");
    // In world space x1 lies at -99.25 and x3 at -97.25, so x1 would have the larger |x|. Likewise
    // z-2 lies at world z 38 against 40 and would come last. Positions relative to the station
    // give the order expected below.
    site.transform().SetLocalPosition({-100.25f, 3.0f, 40.0f});
    const std::vector<Block> blocks = {{{1, 0.5f, 0}, "Block_Cube", "x1"},
                                       {{3, 0.5f, 0}, "Block_Cube", "x3"},
                                       {{0, 0.5f, -2}, "Block_Cube", "z-2"}};
    Station& s = Create(blocks, true, &site);
    EXPECT_EQ(HandOutOrder(s), (std::vector<std::string>{"z-2", "x3", "x1"}));
}

TEST_F(StationTest, BlocksInGroupsAreKeyedThroughEveryGroupAboveThem) {
    // Blocks under groups of different depths, listed so that each one's parent differs from
    // the block's before: a group's placement taken for the next block's would misorder them.
    using engine::Json;
    auto block = [](const char* name, float x, float y) {
        return Json{{"name", name},
                    {"position", {x, y, 0}},
                    {"components",
                     {{{"type", "MeshFilter"}, {"meshName", "Block_Cube"}},
                      {{"type", "MeshRenderer"}, {"materials", {"Test"}}}}}};
    };
    // The children are an explicit array: a braced list of one json is copied as that json by
    // some compilers and made an array of it by others.
    auto group = [](const char* name, float y, Json children) {
        // A group has no components of its own; it only shifts the blocks below it.
        return Json{{"name", name}, {"position", {0, y, 0}}, {"children", std::move(children)}};
    };
    Json blocks = Json::array();
    blocks.push_back(group("High", 3.0f, Json::array({block("high", 2, 0.5f)})));  // y 3.5
    blocks.push_back(block("direct", 4, 2.5f));                                    // y 2.5
    blocks.push_back(group("Low", 0.0f, Json::array({block("low", 1, 0.5f)})));    // y 0.5
    blocks.push_back(group(
        "Outer", 1.0f, Json::array({group("Inner", 0.5f, Json::array({block("mid", 3, 0.5f)}))})));  // y 2.0
    blocks.push_back(group("Top", 5.0f, Json::array({block("top", 5, 0.5f)})));                      // y 5.5
    Json json = StationJson({});
    // Child 0 holds the blocks, so its list of children is replaced by the nested one.
    json["children"][0]["children"] = blocks;
    // Shifts all blocks by the same height. It must be carried through each level but does not
    // change their order.
    json["children"][0]["position"] = {0, 0.25f, 0};
    templates.push_back(std::make_unique<engine::Template>("Test/Groups", json));
    StationManager::asyncLoadEnd = true;
    engine::InstantiateOptions options;
    options.registry = &registry;
    Station& s = *engine::Instantiate(world, *templates.back(), options)->GetComponent<Station>();
    EXPECT_EQ(HandOutOrder(s), (std::vector<std::string>{"low", "mid", "direct", "high", "top"}));
}

TEST_F(StationTest, ABlockAuthoredWithItsUnitKeepsThatOne) {
    engine::Json json =
        StationJson({{{0, 0.5f, 0}, "Block_Cube", "authored"}, {{1, 0.5f, 0}, "Block_Slope", "plain"}});
    // Only the first block brings its own BuildUnit; the other one gets its unit from the station.
    json["children"][0]["children"][0]["components"].push_back({{"type", "BuildUnit"}});
    templates.push_back(std::make_unique<engine::Template>("Test/Authored", json));
    StationManager::asyncLoadEnd = true;
    engine::InstantiateOptions options;
    options.registry = &registry;
    Station& s = *engine::Instantiate(world, *templates.back(), options)->GetComponent<Station>();
    for (const char* name : {"authored", "plain"}) {
        BuildUnit& unit = Unit(s, name);
        std::vector<BuildUnit*> units;
        // Collects the units on the object. Exactly one may be there, and it must be the one the
        // station lists, or two units would stand for one block.
        unit.sceneObject().GetComponents(units);
        EXPECT_EQ(units, std::vector<BuildUnit*>{&unit}) << name;
        // The cube flag is worked out for the authored unit as well, not only for units the
        // station adds.
        EXPECT_EQ(unit.isCube, std::string(name) == "authored") << name;
    }
}

// Follows two stacked blocks through unready, ready, doing and done, including a finish out of
// order.
TEST_F(StationTest, BlocksMoveThroughTheFourLists) {
    Station& s = Create({{{0, 0.5f, 0}, "Block_Cube", "low"}, {{0, 1.5f, 0}, "Block_Cube", "high"}});
    ASSERT_TRUE(s.IsInitialised());
    EXPECT_EQ(s.unready.size(), 2u);
    EXPECT_FALSE(s.IsDone());

    BuildUnit* low = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(low));
    EXPECT_EQ(low->sceneObject().name(), "low");
    // Handing out does not start a block; it waits in ready until StartBuildingUnit.
    EXPECT_EQ(s.ready.size(), 1u);
    s.StartBuildingUnit(*low);
    EXPECT_TRUE(s.ready.empty());
    EXPECT_EQ(s.doing.size(), 1u);

    // The block above is handed out while the one under it is still being built.
    BuildUnit* high = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(high));
    EXPECT_EQ(high->sceneObject().name(), "high");
    EXPECT_FALSE(s.HasUnreadyUnit());
    // Starts out non-null, so that the null below proves that a failed call clears its argument.
    BuildUnit* none = high;
    EXPECT_FALSE(s.TryGetUnreadyUnit(none));
    EXPECT_EQ(none, nullptr);

    // And it may even finish first.
    s.StartBuildingUnit(*high);
    s.DoneBuildingUnit(*high);
    EXPECT_EQ(s.DoneCount(), 1);
    // Progress is the finished share: one of two blocks.
    EXPECT_FLOAT_EQ(s.Progress(), 0.5f);
    ASSERT_NE(low->renderer, nullptr);
    // The low block is still being built, so it must stay out of the static geometry.
    EXPECT_FALSE(low->renderer->isStatic);
    s.DoneBuildingUnit(*low);
    EXPECT_TRUE(low->renderer->isStatic) << "finished blocks join the merged static geometry";
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(s.ready.empty());
    EXPECT_TRUE(s.doing.empty());
    ASSERT_EQ(s.done.size(), 2u);
    // The done list keeps the order of finishing, not that of handing out.
    EXPECT_EQ(s.done[0].get(), high);
    EXPECT_EQ(s.done[1].get(), low);
    // Count is the total number of blocks and does not shrink as they are finished.
    EXPECT_EQ(s.Count(), 2);
}

TEST_F(StationTest, ABlockReportedTwiceIsCountedOnce) {
    Station& s = Create({{{0, 0.5f, 0}}, {{1, 0.5f, 0}}});
    BuildUnit* u = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(u));
    s.StartBuildingUnit(*u);
    // A second start must not enter the block into doing again.
    s.StartBuildingUnit(*u);
    EXPECT_EQ(s.doing.size(), 1u);
    s.DoneBuildingUnit(*u);
    // Capturing starts just before the second report, so the one message found must come from it.
    engine::log::Capture log;
    s.DoneBuildingUnit(*u);
    // Counting the repeat would make the station look complete with the second block still
    // unbuilt.
    EXPECT_EQ(s.DoneCount(), 1);
    EXPECT_FALSE(s.IsDone());
    EXPECT_EQ(log.Matching("finished twice").size(), 1u);
}

// A (cube at x 0) and B (at x 1) finish in some order; `aRight` is A's face towards B and
// `bLeft` B's face towards A, after each finish.
struct FaceCase {
    const char* what;
    std::string bMesh;
    bool bFirst;
    bool aRightAfterFirst, bLeftAfterFirst;
    bool aRightAfterBoth, bLeftAfterBoth;
};

// A finished cube covers the facing side of its neighbour, even if that neighbour is not built
// yet. A finished slope covers nothing by itself. Order therefore matters for a cube beside a
// slope: when the cube finishes first its face stays open, when it finishes after the slope its
// face counts as covered.
TEST_F(StationTest, FaceCoveringBetweenCubesAndNonCubes) {
    const FaceCase cases[] = {
        {"cube A, then cube B", "Block_Cube", false, false, true, true, true},
        {"cube B, then cube A", "Block_Cube", true, true, false, true, true},
        {"cube A, then slope B: B never covers A", "Block_Slope", false, false, true, false, true},
        {"slope B, then cube A: A sees B finished", "Block_Slope", true, false, false, true, true},
    };
    for (const FaceCase& c : cases) {
        Station& s = Create({{{0, 0.5f, 0}, "Block_Cube", "A"}, {{1, 0.5f, 0}, c.bMesh, "B"}});
        BuildUnit& a = Unit(s, "A");
        BuildUnit& b = Unit(s, "B");
        Finish(s, c.bFirst ? "B" : "A");
        // After one finish only the unfinished block can have a covered face, and only if the
        // finished one is a cube.
        EXPECT_EQ(a.right, c.aRightAfterFirst) << c.what;
        EXPECT_EQ(b.left, c.bLeftAfterFirst) << c.what;
        Finish(s, c.bFirst ? "A" : "B");
        EXPECT_EQ(a.right, c.aRightAfterBoth) << c.what;
        EXPECT_EQ(b.left, c.bLeftAfterBoth) << c.what;
        // Faces away from the pair stay open.
        EXPECT_FALSE(a.left || a.up || a.down || a.forward || a.back) << c.what;
        EXPECT_FALSE(b.right || b.up || b.down || b.forward || b.back) << c.what;
    }
}

// The centre block at (0, 1, 0) with cubes left, right, above, in front and behind, nothing below.
std::vector<Block> Enclosed(const std::string& centreMesh) {
    // The centre has y 1.5 and so sits in cell y 1. The missing block below is deliberate: an open
    // underside does not keep a block in the scene.
    return {{{0, 1.5f, 0}, centreMesh, "centre"},    {{-1, 1.5f, 0}, "Block_Cube", "left"},
            {{1, 1.5f, 0}, "Block_Cube", "right"},   {{0, 2.5f, 0}, "Block_Cube", "up"},
            {{0, 1.5f, 1}, "Block_Cube", "forward"}, {{0, 1.5f, -1}, "Block_Cube", "back"}};
}

// A block is removed once its five other sides are covered. The orders cover both ways to get
// there: a neighbour closes the last side of a finished centre, or the centre itself finishes
// last.
TEST_F(StationTest, EnclosedBlocksLeaveTheSceneWhenTheLastNeighbourFinishes) {
    struct Case {
        const char* what;
        std::string centreMesh;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"cube, centre first", "Block_Cube", {"centre", "left", "right", "up", "forward", "back"}},
        {"cube, centre in the middle", "Block_Cube", {"up", "left", "centre", "back", "right", "forward"}},
        {"slope, slope first", "Block_Slope", {"centre", "left", "right", "up", "forward", "back"}},
        {"slope, slope last", "Block_Slope", {"left", "right", "up", "forward", "back", "centre"}},
        {"slope, slope in the middle", "Block_Slope", {"back", "forward", "centre", "up", "right", "left"}},
    };
    for (const Case& c : cases) {
        Station& s = Create(Enclosed(c.centreMesh));
        // A tracking reference, because the block is destroyed during the loop and a plain pointer
        // could not tell.
        const engine::Ref<BuildUnit> centre(&Unit(s, "centre"));
        // Copied now, as the block's own pos can no longer be read after its removal.
        const GridPosition cell = centre->pos;
        for (size_t i = 0; i < c.order.size(); ++i) {
            Finish(s, c.order[i]);
            const bool last = i + 1 == c.order.size();
            // The cell has to be free exactly after the last finish: neither earlier, while a side
            // is open, nor later.
            EXPECT_EQ(s.dict.count(cell) == 0, last) << c.what << " after " << c.order[i];
        }
        // The grid forgets the block at once, but the object itself goes only when a frame runs.
        world.Frame(1.0 / 60);
        EXPECT_FALSE(centre) << c.what << ": the enclosed block is destroyed";
        // A removed block still counts as finished; otherwise the station could never be complete.
        EXPECT_EQ(s.DoneCount(), 6) << c.what;
        EXPECT_TRUE(s.IsDone()) << c.what;
        // The five neighbours have open faces and stay.
        EXPECT_EQ(s.dict.size(), 5u) << c.what;
        // Clears the scene so that the next case starts without this station.
        world.Destroy(&s.sceneObject());
        world.Frame(1.0 / 60);
    }
}

// 0.4 and 0.0 both round to cell 0, so the later block in hand-out order takes over the cell in
// the grid. The earlier one is still built and counted but takes no part in covering.
TEST_F(StationTest, TwoBlocksInOneCellAreBothCountedButOnlyTheLaterCoversFaces) {
    // Same cell; "first" comes first in hand-out order because of its larger |x| before rounding.
    Station& s = Create({{{0.4f, 0.5f, 0}, "Block_Cube", "first"},
                         {{0.0f, 0.5f, 0}, "Block_Cube", "second"},
                         {{1, 0.5f, 0}, "Block_Cube", "neighbour"}});
    EXPECT_EQ(s.Count(), 3);
    BuildUnit& first = Unit(s, "first");
    BuildUnit& second = Unit(s, "second");
    BuildUnit& neighbour = Unit(s, "neighbour");
    ASSERT_EQ(first.pos, second.pos);
    // The sort uses positions before rounding: |x| is 1, then 0.4, then 0.
    EXPECT_EQ(HandOutOrder(s), (std::vector<std::string>{"neighbour", "first", "second"}));
    // The grid holds one block per cell, and the one registered last wins.
    ASSERT_EQ(s.BlockAt(first.pos), &second);

    s.StartBuildingUnit(first);
    s.DoneBuildingUnit(first);
    EXPECT_FALSE(neighbour.left) << "the shadowed block covers no face";
    s.StartBuildingUnit(neighbour);
    s.DoneBuildingUnit(neighbour);
    // Covering goes through the grid lookup, so the neighbour reaches only the block that lookup
    // returns.
    EXPECT_FALSE(first.right);
    EXPECT_TRUE(second.right) << "the neighbour covers the block the grid holds";
    s.StartBuildingUnit(second);
    s.DoneBuildingUnit(second);
    EXPECT_TRUE(neighbour.left);
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(s.DoneCount(), 3);
}

TEST_F(StationTest, RaycastGroundFollowsTheHighestFinishedBlockOfTheColumn) {
    engine::SceneObject& site = world.CreateObject("Site");
    site.transform().SetLocalPosition({10.0f, 0.0f, -5.0f});
    Station& s = Create({{{0, 0.5f, 0}, "Block_Cube", "low"},
                         {{0, 1.5f, 0}, "Block_Slope", "high"},
                         {{1, 0.5f, 0}, "Block_Cube", "side"}},
                        true, &site);
    // x and z round to 10 and -5, the column of the two stacked blocks. The y of 7 must have no
    // effect on the answer.
    const glm::vec3 column{10.3f, 7.0f, -5.4f};
    EXPECT_EQ(s.RaycastGround(column), 0.0f) << "no finished block: the ground plane";
    Finish(s, "high");
    // The block's centre is at 1.5, so its top is at 2. A slope counts with its full height, and
    // the gap below it does not matter.
    EXPECT_EQ(s.RaycastGround(column), 2.0f);
    Finish(s, "low");
    EXPECT_EQ(s.RaycastGround(column), 2.0f) << "a lower block finishing later does not lower it";
    EXPECT_EQ(s.RaycastGround({11.0f, 0.0f, -5.0f}), 0.0f);
    Finish(s, "side");
    EXPECT_EQ(s.RaycastGround({11.0f, 0.0f, -5.0f}), 1.0f);
    // No block stands in this column, so the ground plane answers even with finished blocks next
    // to it.
    EXPECT_EQ(s.RaycastGround({12.0f, 0.0f, -5.0f}), 0.0f);
}

TEST_F(StationTest, RaycastGroundOfASingleGroundBlockIsOne) {
    Station& s = Create({{{0, 0.5f, 0}, "Block_Cube", "b"}});
    Finish(s, "b");
    EXPECT_EQ(s.RaycastGround({0, 0, 0}), 1.0f);
}

// The station manager places a station after it is initialised, and a station may move again
// after blocks finished: the heights follow the blocks to wherever they were finished.
TEST_F(StationTest, RaycastGroundFollowsAStationMovedAfterInitialisationAndAfterItsFirstBlock) {
    Station& s = Create({{{0, 0.5f, 0}, "Block_Cube", "a"},
                         {{3, 0.5f, 2}, "Block_Cube", "b"},
                         {{3, 1.5f, 2}, "Block_Cube", "c"}});
    // Moved after registration, so heights based on the place of creation would be wrong.
    s.transform().SetLocalPosition({0.0f, 0.0f, 40.0f});
    Finish(s, "a");
    EXPECT_EQ(s.RaycastGround({0, 0, 40}), 1.0f);
    EXPECT_EQ(s.RaycastGround({0, 0, 0}), 0.0f) << "where the station stood when it was initialised";
    Finish(s, "b");
    EXPECT_EQ(s.RaycastGround({3, 0, 42}), 1.0f);

    // Moves the station away from two finished blocks. Heights are kept for the world column in
    // which a block was finished and do not travel with the station.
    s.transform().SetLocalPosition({-200.0f, 0.0f, 40.0f});
    Finish(s, "c");
    // Block c is at local x 3, so it finishes at world x -197. Its centre at 1.5 puts the top at
    // 2.
    EXPECT_EQ(s.RaycastGround({-197, 0, 42}), 2.0f) << "finished after the move";
    EXPECT_EQ(s.RaycastGround({3, 0, 42}), 1.0f) << "finished before the move: where it was built";
    // Block a was finished before the move, so its new column has no height.
    EXPECT_EQ(s.RaycastGround({-200, 0, 40}), 0.0f);
}

// minZ is the smallest cell z but never above its starting value of 100, width is the largest |x|,
// and bounds span the cells. In the second case x runs from -5 to 3, which gives width 5, centre
// -1 and extent 4.
TEST_F(StationTest, RegistrationMeasuresTheStation) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        int32_t minZ, width;
        glm::vec3 center, extents;
    };
    const Case cases[] = {
        {"all blocks beyond z 100: minZ stays 100",
         {{{0, 0.5f, 101}}, {{-2, 0.5f, 104}}},
         100,
         2,
         {-1, 0, 102.5f},
         {1, 0, 1.5f}},
        {"front row at z -4", {{{3, 0.5f, -4}}, {{-5, 2.5f, 6}}}, -4, 5, {-1, 1, 1}, {4, 1, 5}},
        {"the first block at the origin still counts",
         {{{0, 0.5f, 0}}, {{4, 1.5f, 2}}},
         0,
         4,
         {2, 0.5f, 1},
         {2, 0.5f, 1}},
        {"no blocks", {}, 100, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Station& s = Create(c.blocks);
        // The measurements are valid only once registration is done, so the test stops here if it
        // is not.
        ASSERT_TRUE(s.IsDoneRegister()) << c.what;
        EXPECT_EQ(s.minZ, c.minZ) << c.what;
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.bounds.center, c.center) << c.what;
        EXPECT_EQ(s.bounds.extents, c.extents) << c.what;
    }
}

TEST_F(StationTest, AStationWithoutBlocksIsDoneFromTheStart) {
    Station& s = Create({});
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(s.IsDone());
    // With no blocks the share would be 0 / 0, so an empty station has to report full progress.
    EXPECT_FLOAT_EQ(s.Progress(), 1.0f);
    BuildUnit* u = nullptr;
    EXPECT_FALSE(s.TryGetUnreadyUnit(u));
}

TEST_F(StationTest, ImmediateModeFinishesInsideTheCreation) {
    Station& s = Create(station_test::SolidBox(3, 2, 3));
    EXPECT_TRUE(s.IsDoneRegister());
    EXPECT_TRUE(s.IsInitialised());
    // A 3 x 2 x 3 box has 18 cells; SolidBox adds three blocks to those.
    EXPECT_EQ(s.Count(), 21);
    // The parent is visible while the blocks below it are hidden one by one, so a block can later
    // be shown on its own.
    EXPECT_TRUE(s.sceneObject().child(0)->activeSelf()) << "child 0 is shown again";
    for (const auto& u : s.units) EXPECT_FALSE(u->sceneObject().activeSelf()) << "blocks wait hidden";
}

// Lays out n blocks in rows of 15 along x. The division i / 75 is in whole numbers, so the height
// rises by a full layer: block 74 is at (14, 0.5, 4), block 75 at (0, 1.5, 5). No two blocks share
// a cell.
std::vector<Block> Row(int n) {
    std::vector<Block> blocks;
    for (int i = 0; i < n; ++i)
        blocks.push_back({{static_cast<float>(i % 15), 0.5f + i / 75, static_cast<float>(i / 15)}});
    return blocks;
}

TEST_F(StationTest, BackgroundModeTakes74BlocksPerFrameAfterAOneFrameWait) {
    world.resources().deterministic = false;  // the poll only looks at the flag
    Station& s = Create(Row(150), /*immediate=*/false);
    engine::SceneObject& blocksRoot = *s.sceneObject().child(0);
    EXPECT_EQ(s.Count(), 0) << "the first chunk waits one frame";
    EXPECT_FALSE(blocksRoot.activeSelf());
    // 150 blocks make two full chunks of 74 and a rest of 2.
    const int expected[] = {74, 148, 150};
    for (int count : expected) {
        world.Frame(1.0 / 60);
        EXPECT_EQ(s.Count(), count);
        // Once the last chunk is in, the thread may finish before that frame's poll.
        if (count < 150) {
            EXPECT_FALSE(s.IsInitialised());
        }
    }
    // The worker thread registers; the station initialises on a later frame's poll. Headless
    // frames take microseconds, so give the thread real time between them.
    for (int i = 0; i < 5000 && !s.IsInitialised(); ++i) {
        // The pause bounds the wait by real time: up to 5000 rounds of at least a millisecond
        // each.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Frame(1.0 / 60);
    }
    ASSERT_TRUE(s.IsInitialised());
    EXPECT_TRUE(s.IsDoneRegister());
    EXPECT_TRUE(blocksRoot.activeSelf());
    // One grid entry for each block shows that registration by the thread lost none.
    EXPECT_EQ(s.dict.size(), 150u);
}

// Here the timing may not depend on how fast a thread runs: three frames take the blocks in, and
// the fourth must initialise the station.
TEST_F(StationTest, DeterministicWorldsInitialiseOneFrameAfterTheLastChunk) {
    world.resources().deterministic = true;
    Station& s = Create(Row(150), /*immediate=*/false);
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
    EXPECT_FALSE(s.IsInitialised());
    world.Frame(1.0 / 60);
    EXPECT_TRUE(s.IsInitialised());
}

// Builds the same blocks in both modes and compares all results of registration, so the quick path
// may not drift away from the one spread over frames.
TEST_F(StationTest, BackgroundAndImmediateModesAgree) {
    const std::vector<Block> blocks = station_test::SolidBox(6, 3, 5);
    Station& now = Create(blocks, true, nullptr, "Now");
    Station& later = Create(blocks, false, nullptr, "Later");
    for (int i = 0; i < 600 && !later.IsInitialised(); ++i) world.Frame(1.0 / 60);
    ASSERT_TRUE(later.IsInitialised());
    ASSERT_EQ(now.Count(), later.Count());
    // Compared index by index, so the order of the units has to agree and not just the set of
    // blocks.
    for (int i = 0; i < now.Count(); ++i) {
        EXPECT_EQ(now.units[static_cast<size_t>(i)]->sceneObject().name(),
                  later.units[static_cast<size_t>(i)]->sceneObject().name());
        EXPECT_EQ(now.units[static_cast<size_t>(i)]->pos, later.units[static_cast<size_t>(i)]->pos);
    }
    EXPECT_EQ(now.minZ, later.minZ);
    EXPECT_EQ(now.width, later.width);
    EXPECT_EQ(now.bounds.center, later.bounds.center);
    EXPECT_EQ(now.bounds.extents, later.bounds.extents);
    EXPECT_EQ(now.dict.size(), later.dict.size());
}

TEST_F(StationTest, DestroyingAStationWhileItRegistersIsSafe) {
    // At each frame of the background creation, including while the worker thread runs: the
    // station is gone after the frame and leaves nothing ticking behind.
    const size_t ticking = world.tickingCount();
    // 400 blocks need six chunks. Destroying after 0 to 11 frames therefore hits the wait before
    // the first chunk, the chunks themselves and the frames after them.
    for (int framesBeforeDestroy = 0; framesBeforeDestroy < 12; ++framesBeforeDestroy) {
        Station& s = Create(Row(400), /*immediate=*/false);
        engine::Ref<Station> station(&s);
        for (int i = 0; i < framesBeforeDestroy; ++i) world.Frame(1.0 / 60);
        world.Destroy(&s.sceneObject());
        world.Frame(1.0 / 60);
        EXPECT_FALSE(station) << "destroyed after " << framesBeforeDestroy << " frames";
        // A coroutine or poll left behind by the station would keep this number above the count
        // taken at the start.
        EXPECT_EQ(world.tickingCount(), ticking) << "destroyed after " << framesBeforeDestroy << " frames";
    }
}

TEST_F(StationTest, BlocksWithANonFinitePositionAreLeftOutWithOneLine) {
    engine::Json json = StationJson({{{0, 0.5f, 0}}, {{1, 0.5f, 0}}, {{2, 0.5f, 0}}}, "Broken");
    // Out of float range: reads as infinity.
    json["children"][0]["children"][1]["position"] = engine::Json::parse("[1e39, 0.5, 0]");
    // The second bad block has its fault in y, so a check of x alone would miss it.
    json["children"][0]["children"][2]["position"] = engine::Json::parse("[0, 1e300, 0]");
    templates.push_back(std::make_unique<engine::Template>("Test/Broken", json));
    // Must exist before the creation, since the message is logged while the blocks are registered.
    engine::log::Capture log;
    engine::InstantiateOptions options;
    options.registry = &registry;
    engine::SceneObject* root = engine::Instantiate(world, *templates.back(), options);
    ASSERT_NE(root, nullptr);
    Station* s = root->GetComponent<Station>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Count(), 1);
    const auto lines = log.Matching("non-finite");
    // Two blocks are bad, yet one line per station is wanted, naming the station.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Broken"), std::string::npos);
    // The remaining block alone must be enough to complete the station.
    Finish(*s, "b0");
    EXPECT_TRUE(s->IsDone());
}

// What a build leaves behind: column heights and which blocks are still in the scene.
struct Outcome {
    std::map<std::pair<int, int>, int> columns;
    std::set<std::string> removed;
    std::vector<std::string> doneOrder;
    bool operator==(const Outcome&) const = default;
};

// A destroyed block has no name to ask for any more, so names must hold the names of units, index
// for index, taken before the build began.
Outcome OutcomeOf(const Station& s, const std::vector<std::string>& names) {
    Outcome o;
    s.topDict.ForEach([&](GridColumn col, int32_t h) { o.columns[{col.x, col.z}] = h; });
    for (size_t i = 0; i < s.units.size(); ++i)
        if (!s.units[i]) o.removed.insert(names[i]);
    for (const auto& d : s.done)
        if (d) o.doneOrder.push_back(d->sceneObject().name());
    return o;
}

TEST_F(StationTest, SkippingNBlocksMatchesBuildingThemOneByOne) {
    const std::vector<Block> blocks = station_test::SolidBox(5, 4, 4);
    // Covers no blocks, two partial builds and the whole box of 85.
    for (int n : {0, 17, 45, 85}) {
        // A crew of three: each frame one block is handed out, one started, one finished,
        // always in hand-out order, with frames (and deferred destruction) in between.
        Station& built = Create(blocks, true, nullptr, "Built");
        // Read before the first block is finished, while the references in units are all still
        // valid.
        std::vector<std::string> names;
        for (const auto& u : built.units) names.push_back(u->sceneObject().name());
        std::vector<BuildUnit*> carried;
        int finished = 0;
        while (finished < n) {
            BuildUnit* u = nullptr;
            // Handing out stops once n blocks are carried or finished, so no block beyond the
            // first n is touched.
            if (static_cast<int>(carried.size()) + finished < n && built.TryGetUnreadyUnit(u))
                carried.push_back(u);
            // A block is finished when three are carried, or when no more will be handed out. For
            // n = 17 the first two frames only hand out, frames 3 to 17 do both, and two more
            // frames finish the rest.
            if (carried.size() == 3 || static_cast<int>(carried.size()) + finished == n) {
                built.StartBuildingUnit(*carried.front());
                built.DoneBuildingUnit(*carried.front());
                carried.erase(carried.begin());
                ++finished;
            }
            world.Frame(1.0 / 60);
        }

        Station& skipped = Create(blocks, true, nullptr, "Skipped");
        for (int i = 0; i < n; ++i) {
            BuildUnit* u = nullptr;
            ASSERT_TRUE(skipped.TryGetUnreadyUnit(u));
            skipped.StartBuildingUnit(*u);
            skipped.DoneBuildingUnit(*u);
        }
        // One frame at the end carries out all destruction that the run above had spread over many
        // frames.
        world.Frame(1.0 / 60);

        // The names of the first station serve both, since equal blocks are registered in the same
        // order.
        const Outcome a = OutcomeOf(built, names), b = OutcomeOf(skipped, names);
        EXPECT_EQ(a.columns, b.columns) << n;
        EXPECT_EQ(a.removed, b.removed) << n;
        EXPECT_EQ(a.doneOrder, b.doneOrder) << n;
        EXPECT_EQ(skipped.DoneCount(), n);
        if (n == static_cast<int>(blocks.size())) {
            EXPECT_TRUE(skipped.IsDone());
            // The inner cubes (3 x 2 x 2 of the 5 x 4 x 4 box, with slopes on the front row
            // of the top) are enclosed; the top layer's are open above.
            EXPECT_EQ(b.removed.size(), 3u * 3u * 2u) << n;
        }
        // Both stations go before the next n, so that each round starts from an empty scene.
        world.Destroy(&built.sceneObject());
        world.Destroy(&skipped.sceneObject());
        world.Frame(1.0 / 60);
    }
}

}  // namespace
}  // namespace Tollerby::Systems
