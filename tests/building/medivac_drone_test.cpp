/*
 * Checks the coins a MedivacDrone pays: their amount for each upgrade level, their place and their
 * timing. The amounts are tested by calling Buff directly, the timing by leaving the train and
 * running frames. Payments are read from the recording HUD.
 */
#include "building/medivac_drone.hpp"

#include <gtest/gtest.h>

#include "building/crew_fixture.hpp"
#include "building/supporter_manager.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class MedivacDroneTest : public CrewTest {
protected:
    // The supporter manager is linked to the crew's worker manager, so the base SetUp has to run
    // first.
    void SetUp() override {
        CrewTest::SetUp();
        MakeSupporters();
        MakeStation(Box(3, 1, 3));
    }
};

struct PayCase {
    const char* name;
    int32_t level;
    int64_t amount;
};

class DronePayTest : public MedivacDroneTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(DronePayTest, EachBuffDropsACoinOfTheLevelsAmountWhereTheDroneIs) {
    const PayCase& c = GetParam();
    // The level is saved before the drone is created, so the new drone starts out with it.
    Save().supportersUpgrade.Set(SupporterKind::MedivacDrone, c.level);
    supporters->UpdateInstancesCount(0, 0, 1);
    MedivacDrone& drone = *supporters->drones.at(0).get();
    drone.transform().SetPosition({2, 0, 1});
    EXPECT_EQ(drone.amount(), c.amount);
    drone.Buff();
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].amount, c.amount);
    EXPECT_EQ(hud.coins[0].at, glm::vec3(2, 0, 1));
}

// The three amounts fit 100 + 1000 * level * level: level 2 gives 100 + 4000.
INSTANTIATE_TEST_SUITE_P(Levels, DronePayTest,
                         ::testing::Values(PayCase{"Level0", 0, 100}, PayCase{"Level2", 2, 4100},
                                           PayCase{"Level10", 10, 100100}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MedivacDroneTest, OutOfTheTrainItPaysEveryIntervalAndBoostsNobody) {
    supporters->UpdateInstancesCount(0, 0, 1);
    MedivacDrone& drone = *supporters->drones.at(0).get();
    drone.interval = 3.0f;
    Crew(1);
    W(0).sceneObject().SetActive(true);
    W(0).Working = true;
    // A working builder on the drone's own spot would be the first to be boosted, if the drone
    // boosted at all.
    W(0).transform().SetPosition(drone.transform().position());
    Frames(60);
    EXPECT_TRUE(hud.coins.empty()) << "on the train it pays nothing";
    supporters->UnBoard();
    Frames(60 * 7);
    EXPECT_EQ(hud.coins.size(), 3u) << "at once, then after 3 and 6 s";
    EXPECT_FALSE(W(0).localSpeedBoosted) << "its megaphone values take part in nothing";
}

}  // namespace
}  // namespace Tollerby::Systems
