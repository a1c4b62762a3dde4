/*
 * Sets up a bare train in a world of its own and checks where TrainAnchors sends someone walking
 * up to it. One test fills in each anchor and samples the approach points on both sides; the other
 * leaves them out and checks the log and the fallback.
 */
#include "journey/train_anchors.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {
namespace {

class TrainAnchorsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetConsoleOutput(false); }

    engine::Ref<engine::SceneObject> At(engine::SceneObject& parent, glm::vec3 p) {
        engine::SceneObject& o = world.CreateObject("anchor", &parent);
        o.transform().SetPosition(p);
        return engine::Ref<engine::SceneObject>(&o);
    }

    engine::World world;
};

TEST_F(TrainAnchorsTest, ApproachPointsLieOnTheSideFacingThePosition) {
    engine::SceneObject& root = world.CreateObject("Train");
    // Kept inactive until the anchors are set: on an active object the check for missing ones
    // already runs inside AddComponent, as the next test shows.
    root.SetActive(false);
    TrainAnchors& t = root.AddComponent<TrainAnchors>();
    t.workerHome = At(root, {0, 0, 0});
    t.deposit = At(root, {0, 1, 0});
    t.depositStand = At(root, {0, 0, 2});
    t.leftWaypoint0 = At(root, {-5, 0, -3});
    t.leftWaypoint1 = At(root, {5, 0, -3});
    t.rightWaypoint0 = At(root, {-5, 0, 3});
    t.rightWaypoint1 = At(root, {5, 0, 3});
    root.SetActive(true);
    struct Case {
        float z;
        float side;  // z of the segment expected
    } cases[] = {{2.01f, 3.0f}, {40.0f, 3.0f}, {2.0f, -3.0f}, {-9.0f, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        float lo = 1e9f, hi = -1e9f;
        // The point varies from call to call. With an even spread, 200 draws would all miss the
        // outer 1.5 of 10 units with a chance of 0.85^200, under 1e-14.
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 p = t.GetWaypointPositionFrom({1, 0, c.z});
            EXPECT_FLOAT_EQ(p.z, c.side);
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 5.0f);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        EXPECT_LT(lo, -3.5f) << "spread along the whole segment";
        EXPECT_GT(hi, 3.5f);
    }
}

TEST_F(TrainAnchorsTest, AMissingAnchorIsReportedAndTheTrainStandsIn) {
    engine::log::Capture log;
    engine::SceneObject& root = world.CreateObject("Train");
    root.transform().SetPosition({7, 0, -3});
    TrainAnchors& t = root.AddComponent<TrainAnchors>();
    EXPECT_EQ(log.Matching("no workerHome authored").size(), 1u);
    EXPECT_EQ(t.PointOf(t.workerHome), glm::vec3(7, 0, -3));
    // With both ends of the segment standing in at the train's position, it shrinks to that one
    // point.
    const glm::vec3 p = t.GetWaypointPositionFrom({0, 0, 10});
    EXPECT_NEAR(p.x, 7.0f, 1e-5f);
    EXPECT_NEAR(p.z, -3.0f, 1e-5f);
}

}  // namespace
}  // namespace Tollerby::Systems
