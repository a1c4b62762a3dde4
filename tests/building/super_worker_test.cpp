/*
 * Drives a SuperWorker through simulated frames and checks how its throws carry blocks into a
 * station. The throwing tests build a small station, move the throw point to a chosen position,
 * take unready units from the station and hand them to StartBuild. The results are read from the
 * station's done state, the unit's position and the coins collected by hud. Distances and speeds
 * are chosen so that the flight time is a plain division that can be checked in frames.
 */
#include "building/super_worker.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "building/block_income.hpp"
#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class SuperWorkerTest : public CrewTest {
protected:
    SuperWorker& Super() { return *workers->superWorker.get(); }
    // The throw starts from a point of the test's choosing.
    void ThrowFrom(glm::vec3 at) {
        engine::SceneObject& pivot = world.CreateObject("ThrowPoint");
        pivot.transform().SetPosition(at);
        Super().buildPivot.Reset(&pivot);
    }
    BuildUnit& Take(Station& s) {
        // Call this at most once per block of the station, since each call needs an unready unit
        // left to hand out.
        BuildUnit* unit = nullptr;
        EXPECT_TRUE(s.TryGetUnreadyUnit(unit));
        return *unit;
    }
};

TEST_F(SuperWorkerTest, IsCreatedWithTheManagerBodyHiddenAndStandsAtTheTrainsPoint) {
    ASSERT_NE(workers->superWorker.get(), nullptr);
    ASSERT_NE(Super().model.get(), nullptr);
    EXPECT_FALSE(Super().model->activeSelf()) << "hidden between runs";
    EXPECT_TRUE(Super().sceneObject().activeInHierarchy()) << "the component keeps running";
    EXPECT_TRUE(workers->workers.empty()) << "not part of the crew";
    Frames(1);
    EXPECT_EQ(Super().transform().position(), train->superWorkerPoint->transform().position());
    Super().Show();
    EXPECT_TRUE(Super().model->activeSelf());
    Super().Hide();
    EXPECT_FALSE(Super().model->activeSelf());
}

TEST_F(SuperWorkerTest, ABlockThrownFrom12UnitsAtSpeed6LandsAfterTwoSecondsWhateverTheBoosts) {
    Station& s = MakeStation({{{0, 0.5f, 0}}});
    ThrowFrom({0, 0.5f, -12});
    Super().throwSpeed = 6.0f;
    // Two Adds on top of a starting count of one give three boosts; a flight scaled by them would
    // land long before frame 118.
    Manager::SpeedBoost.Add();
    Manager::SpeedBoost.Add();
    ASSERT_EQ(Manager::SpeedBoost.Count(), 3);
    BuildUnit& unit = Take(s);
    // Read before StartBuild, because the throw moves the unit's own transform.
    const glm::vec3 place = unit.transform().position();
    Super().StartBuild(unit);
    EXPECT_EQ(Super().ThrowsInFlight(), 1u);
    EXPECT_EQ(unit.list, BuildUnitList::Doing);
    EXPECT_TRUE(unit.sceneObject().activeSelf()) << "shown as it leaves the hands";
    EXPECT_LT(glm::distance(unit.transform().position(), glm::vec3(0, 0.5f, -12)), 1e-4f);

    // 60 frames at 6 units a second cover 6 of the 12 units, so z goes from -12 to -6; the
    // tolerance is one and a half frames of travel.
    Frames(60);  // one second: halfway
    EXPECT_NEAR(unit.transform().position().z, -6.0f, 0.15f);
    EXPECT_FALSE(s.IsDone());
    // This makes 118 frames, two short of the 120 the flight needs; the next three allow one frame
    // of rounding.
    Frames(58);
    EXPECT_FALSE(s.IsDone()) << "a boost never hurries a throw";
    EXPECT_TRUE(hud.coins.empty());
    Frames(3);
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(unit.transform().position(), place);
    ASSERT_EQ(hud.coins.size(), 1u) << "paid once";
    EXPECT_EQ(hud.coins[0].amount, BlockIncome::Built(BlockIncome::Current()));
    EXPECT_EQ(Super().ThrowsInFlight(), 0u);
    Frames(30);
    EXPECT_EQ(hud.coins.size(), 1u);
}

TEST_F(SuperWorkerTest, ABlockAtTheThrowPointIsFinishedInTheFrameItsThrowStarts) {
    Station& s = MakeStation({{{0, 0.5f, 0}}});
    // The distance is zero, so the block must land inside StartBuild: no frame is run before the
    // checks.
    ThrowFrom({0, 0.5f, 0});
    Super().StartBuild(Take(s));
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(Super().ThrowsInFlight(), 0u);
}

TEST_F(SuperWorkerTest, ABurstFliesSideBySideAndTurnsTheThrowerTowardsEachBlock) {
    Station& s = MakeStation(Box(3, 1, 1));
    ThrowFrom({1, 0.5f, -8});
    Super().throwSpeed = 4.0f;
    Super().transform().SetPosition({1, 0, -8});
    const int64_t start = world.time().frameCount;
    for (int i = 0; i < 3; ++i) Super().StartBuild(Take(s));
    EXPECT_EQ(Super().ThrowsInFlight(), 3u);
    const glm::vec3 forward = Super().transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turned at its own height";
    EXPECT_GT(forward.z, 0.9f);
    // 115 frames is just under the 120 that the nearest block needs; three throws made one after
    // another would take over 360.
    Frames(115);
    EXPECT_EQ(s.DoneCount(), 0) << "none lands before 8 / 4 seconds";
    ASSERT_TRUE(RunUntil([&] { return s.IsDone(); }, 200));
    // The farthest block is sqrt(65) away: 2.02 s.
    EXPECT_LE(world.time().frameCount - start, 123) << "all three were in the air together";
    EXPECT_EQ(hud.coins.size(), 3u);
}

}  // namespace
}  // namespace Tollerby::Systems
