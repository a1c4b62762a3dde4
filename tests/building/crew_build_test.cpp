// A whole build, end to end: an upgraded crew clears the site and builds an authored station.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "building/block_income.hpp"
#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"
#include "building/crew_test_doubles.hpp"
#include "platform/physics/box_collider.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class CrewBuildTest : public CrewTest {
protected:
    TestRoad road;

    void Scenery(glm::vec3 at) {
        engine::SceneObject& o = world.CreateObject("deco");
        o.transform().SetPosition(at);
        // The reference stays in the list after a piece is destroyed and then tests false, so the
        // list keeps its size and order.
        road.pieces.emplace_back(&o.AddComponent<TestDeco>());
    }

    // Blocks a builder has taken out of the deposit: shown in its hands, placed, or finished.
    static int Fetched(const Station& s) {
        int n = 0;
        for (const auto& ref : s.units) {
            const BuildUnit* u = ref.get();
            // A null reference counts as fetched, because the unit is gone from the waiting
            // blocks. A unit that has left Unready but is still inactive does not count: it is
            // assigned to a builder who has not picked it up yet.
            if (!u || u->done || (u->list != BuildUnitList::Unready && u->sceneObject().activeSelf())) ++n;
        }
        return n;
    }
};

TEST_F(CrewBuildTest, AnUpgradedCrewBuildsAnAuthoredStationBlockByBlock) {
    Save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 4);  // five builders
    Save().inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 10);
    Save().upgrades.Set(UpgradeKind::WorkerTier, 7);
    stations->StationTemplateNames = {"Meadow01"};
    stations->zPosOffset = 2;
    stations->Spawn(0);
    stations->SpawnAsyncEnd();
    Station* built = stations->current.get();
    ASSERT_NE(built, nullptr);
    Station& s = *built;
    ASSERT_GT(s.Count(), 50);

    workers->scenery.Set(&road);
    const engine::Bounds site = s.sceneObject().GetComponent<engine::BoxCollider>()->bounds();
    Scenery({site.center.x - 1, 0, site.center.z});
    Scenery({site.center.x + 2, 0, site.center.z + 1});
    Scenery({site.center.x, 0, site.center.z - 2});
    // Added last, so road.pieces.back() is this piece in the checks at the end. It stands 5 units
    // past the site's edge in x.
    Scenery({site.center.x + site.extents.x + 5, 0, site.center.z});  // beside the site: stays

    workers->ApplyCrewUpgrades();
    workers->SetSpeed(
        std::max(UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed, 10) - 0.3f * 0, 6.0f));
    ASSERT_EQ(workers->workers.size(), 5u);
    // The deposit is fed by hand, one package at a time, so every fetch can be counted.
    deposit->interval = 1e9f;
    deposit->Count = 0;
    int added = 0;

    workers->StartBuild();
    std::vector<bool> handedOut(static_cast<size_t>(s.Count()), false);
    int maxLayerHandedOut = -1;
    bool layersInOrder = true;
    bool gated = true;
    // The cap of 36000 frames makes a stuck crew fail the test instead of hanging it.
    for (int frame = 0; frame < 60 * 60 * 10 && cycle.Count("BuildFinishedCallback") == 0; ++frame) {
        // A pause in the supply now and then: the crew must wait at the deposit.
        const bool feeding = (frame / 300) % 4 != 3;
        // Refilling only at zero keeps at most one package waiting, so a builder cannot draw on a
        // hidden reserve.
        if (feeding && deposit->Count == 0) {
            deposit->AddPackage(1);
            ++added;
        }
        world.Frame(kFrame);
        // added minus Count is the number of packages used: with 5 added and 1 left, at most 4
        // blocks may be out. The result is accumulated, so one bad frame fails the check after the
        // loop.
        gated = gated && Fetched(s) <= added - deposit->Count;
        // Hand-out goes layer by layer: no block is taken while one of a lower layer waits.
        int lowestWaiting = 1 << 30;
        for (const auto& ref : s.unready)
            if (ref) lowestWaiting = std::min(lowestWaiting, ref->pos.y);
        for (size_t i = 0; i < s.units.size(); ++i) {
            const BuildUnit* u = s.units[i].get();
            // Each block is judged once, in the first frame it is seen outside the Unready list.
            if (handedOut[i] || (u && u->list == BuildUnitList::Unready)) continue;
            handedOut[i] = true;
            if (u) {
                maxLayerHandedOut = std::max(maxLayerHandedOut, u->pos.y);
                // Equal layers are fine, as several blocks share one. A block at y 3 handed out
                // while one at y 2 still waits clears the flag for good.
                layersInOrder = layersInOrder && u->pos.y <= lowestWaiting;
            }
        }
    }

    ASSERT_EQ(cycle.Count("BuildFinishedCallback"), 1u) << "the build did not finish in ten minutes";
    EXPECT_EQ(cycle.calls,
              (std::vector<std::string>{"BuildStarted", "BuildDoneCallback", "BuildFinishedCallback"}));
    EXPECT_LT(cycle.doneFrame, cycle.finishedFrame);
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(layersInOrder);
    EXPECT_TRUE(gated) << "a block left the deposit without a package";
    // Subtracting Count leaves out a package that was delivered but not used when the build ended.
    EXPECT_EQ(added - deposit->Count, s.Count()) << "one package per block";
    EXPECT_EQ(Save().buildingBlockCount, s.Count());

    const BlockIncomeInputs in = BlockIncome::Current();
    std::map<int64_t, int> paid;
    // Coins are grouped by amount, so the two checks below can tell built blocks from cleared
    // scenery only while those amounts differ.
    for (const auto& c : hud.coins) ++paid[c.amount];
    EXPECT_EQ(paid[BlockIncome::Built(in)], s.Count()) << "every block paid by the table";
    EXPECT_EQ(paid[BlockIncome::Cleaned(in)], 3) << "the three pieces on the site";
    // Together with the two counts above, this rules out coins of any other amount.
    EXPECT_EQ(hud.coins.size(), static_cast<size_t>(s.Count() + 3));
    EXPECT_EQ(road.pieces.size(), 4u);
    EXPECT_TRUE(road.pieces.back()) << "scenery beside the site stays";

    const glm::vec3 home = train->workerHome->transform().position();
    for (const auto& ref : workers->workers) {
        EXPECT_TRUE(ref->Boarded());
        EXPECT_FALSE(ref->Working);
        EXPECT_EQ(ref->tier, 7);
        const glm::vec3 p = ref->transform().position();
        // Distance is measured in x and z only, so a difference in height between builder and home
        // does not matter.
        EXPECT_LT(glm::length(glm::vec2(p.x - home.x, p.z - home.z)), 1.1f) << "back at the train";
    }
    // Asserted because the lines below dereference it, and the child count must be above zero or
    // the loop would pass without checking anything.
    ASSERT_NE(s.confettiPivotRoot.get(), nullptr);
    EXPECT_GT(s.confettiPivotRoot->childCount(), 0u);
    for (size_t i = 0; i < s.confettiPivotRoot->childCount(); ++i)
        EXPECT_EQ(s.confettiPivotRoot->child(i)->childCount(), 1u) << "confetti at every point";
}

}  // namespace
}  // namespace Tollerby::Systems
