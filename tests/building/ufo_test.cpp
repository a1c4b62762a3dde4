/*
 * Drives the UFO through a crew world: it flies to a point above a block, drops the block there,
 * and later rises out of sight. StartBuild and Disappear play out over frames, so the tests step
 * the world and watch Working, the active flag and the position. Coins recorded by the HUD show
 * that a dropped block is paid for once.
 */
#include "building/ufo.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "building/block_income.hpp"
#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class UfoTest : public CrewTest {
protected:
    void SetUp() override {
        CrewTest::SetUp();
        // The manager puts the UFO over the train's point in its first frame.
        if (!HasFatalFailure()) Frames(1);
    }
    UFO& Ufo() { return *workers->ufo.get(); }
    BuildUnit& Take(Station& s) {
        BuildUnit* unit = nullptr;
        EXPECT_TRUE(s.TryGetUnreadyUnit(unit));
        return *unit;
    }
    // Reads the UFO's current height, so the expected point follows that setting instead of a
    // fixed number.
    glm::vec3 Hover(const BuildUnit& unit) const {
        return unit.transform().position() + glm::vec3(0, workers->ufo->height, 0);
    }
};

TEST_F(UfoTest, IsCreatedHiddenTenUnitsAboveTheSuperWorkersPoint) {
    ASSERT_NE(workers->ufo.get(), nullptr);
    EXPECT_FALSE(Ufo().sceneObject().activeSelf());
    EXPECT_TRUE(workers->workers.empty()) << "not part of the crew";
    const glm::vec3 point = train->superWorkerPoint->transform().position();
    EXPECT_EQ(Ufo().transform().position(), point + glm::vec3(0, 10, 0));
}

TEST_F(UfoTest, FliesToTheHoverPointInDistanceOverSpeedThenDropsTheBlockAndStays) {
    Station& s = MakeStation({{{0, 0.5f, 0}}});
    Ufo().Show();
    Ufo().speed = 10.0f;
    // The block is 20 units away along z: at speed 10 that takes 2 seconds, or 120 frames. The 60
    // frames below therefore end at z = -10, and the 0.2 allowed there is little more than one
    // frame's step of 10/60.
    Ufo().transform().SetPosition({0, 6.5f, -20});
    BuildUnit& unit = Take(s);
    Ufo().StartBuild(unit);
    EXPECT_TRUE(Ufo().Working);
    EXPECT_FALSE(unit.sceneObject().activeSelf()) << "the block shows when it is dropped";
    Frames(60);
    EXPECT_NEAR(Ufo().transform().position().z, -10.0f, 0.2f) << "halfway after a second";
    EXPECT_TRUE(Ufo().Working);
    ASSERT_TRUE(RunUntil([&] { return !Ufo().Working; }, 80));
    EXPECT_GE(world.time().frameCount, 119);
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(unit.sceneObject().activeSelf());
    EXPECT_LT(glm::distance(Ufo().transform().position(), Hover(unit)), 1e-4f);
    ASSERT_EQ(hud.coins.size(), 1u) << "paid once";
    EXPECT_EQ(hud.coins[0].amount, BlockIncome::Built(BlockIncome::Current()));
    // Another second of frames would show a late drift or a second payment.
    Frames(60);
    EXPECT_LT(glm::distance(Ufo().transform().position(), Hover(unit)), 1e-4f)
        << "hovers until the next block";
    EXPECT_EQ(hud.coins.size(), 1u);
}

TEST_F(UfoTest, AtTheHoverPointItDropsWithoutFlying) {
    Station& s = MakeStation({{{3, 0.5f, 2}}});
    Ufo().Show();
    BuildUnit& unit = Take(s);
    // With no distance left to fly, the drop needs no frame: Working is already false when
    // StartBuild returns.
    Ufo().transform().SetPosition(Hover(unit));
    Ufo().StartBuild(unit);
    EXPECT_FALSE(Ufo().Working) << "placed inside StartBuild";
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(hud.coins.size(), 1u);
}

TEST_F(UfoTest, DisappearRisesForItsDurationSpeedingUpThenHidesAndReturnsAtThatHeight) {
    Ufo().Show();
    Ufo().disappearDuration = 1.0f;
    Ufo().disappearSpeed = 12.0f;
    Ufo().transform().SetPosition({0, 8, 0});
    Ufo().Disappear();
    Frames(15);
    const float early = Ufo().transform().position().y - 8.0f;
    Frames(30);
    const float middle = Ufo().transform().position().y - 8.0f - early;
    // The second stretch is twice as long, so a steady climb would give a ratio of only 2. With
    // smoothstep the rise is 12(t^3 - t^4/2): about 0.16 after 0.25 s and 3.16 after 0.75 s, so
    // the middle part is about 3.0.
    EXPECT_GT(middle, 4 * early) << "starts slowly and accelerates";
    EXPECT_TRUE(Ufo().sceneObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !Ufo().sceneObject().activeSelf(); }, 30));
    // The count runs from the world's start, so it includes the frame spent in SetUp.
    EXPECT_NEAR(static_cast<double>(world.time().frameCount), 62.0, 2.0) << "about one second";
    // The integral of 12 x smoothstep over one second is 6.
    const float top = Ufo().transform().position().y;
    EXPECT_NEAR(top, 8.0f + 6.0f, 0.3f);
    Frames(10);
    Ufo().Show();
    EXPECT_TRUE(Ufo().sceneObject().activeSelf());
    // Compared exactly, since Show only makes it visible again and leaves it at the height where
    // it vanished.
    EXPECT_EQ(Ufo().transform().position().y, top);
}

TEST_F(UfoTest, ShowingItAgainStopsADepartureUnderWay) {
    Station& s = MakeStation({{{0, 0.5f, 0}}, {{1, 0.5f, 0}}});
    Ufo().Show();
    Ufo().Disappear();
    Frames(10);
    Ufo().Show();
    Ufo().StartBuild(Take(s));
    ASSERT_TRUE(RunUntil([&] { return !Ufo().Working; }, 600));
    // Two more seconds after the drop give a departure that was still running time to hide it.
    Frames(120);
    EXPECT_TRUE(Ufo().sceneObject().activeSelf()) << "the old departure no longer hides it";
    EXPECT_EQ(s.DoneCount(), 1);
}

}  // namespace
}  // namespace Tollerby::Systems
