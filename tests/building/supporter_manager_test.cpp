#include "building/supporter_manager.hpp"

#include <gtest/gtest.h>

#include "building/crew_fixture.hpp"
#include "building/medivac_drone.hpp"
#include "building/megaphone_man.hpp"
#include "building/worker_dog.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class SupporterManagerTest : public CrewTest {
protected:
    void SetUp() override {
        CrewTest::SetUp();
        MakeSupporters();
    }

    template <class T>
    static std::vector<T*> Alive(const std::vector<engine::Ref<T>>& list) {
        std::vector<T*> out;
        for (const auto& r : list) out.push_back(r.get());
        return out;
    }
};

TEST_F(SupporterManagerTest, CountsBringEachListToItsSizeAndTheNewestGoFirst) {
    supporters->UpdateInstancesCount(3, 2, 1);
    ASSERT_EQ(supporters->dogs.size(), 3u);
    ASSERT_EQ(supporters->megaphones.size(), 2u);
    ASSERT_EQ(supporters->drones.size(), 1u);
    const std::vector<WorkerDog*> dogs = Alive(supporters->dogs);
    const engine::Ref<WorkerDog> second(dogs[1]), third(dogs[2]);

    supporters->UpdateInstancesCount(1, 2, 1);
    Frames(1);
    ASSERT_EQ(supporters->dogs.size(), 1u);
    EXPECT_EQ(supporters->dogs[0].get(), dogs[0]) << "the oldest dog stays";
    EXPECT_FALSE(second) << "the two newest dogs are destroyed";
    EXPECT_FALSE(third);
    EXPECT_EQ(supporters->megaphones.size(), 2u);
    EXPECT_EQ(supporters->Count(SupporterKind::WorkerDog), 1);
}

TEST_F(SupporterManagerTest, HiredBetweenBuildsWaitOnTheTrainAndHiredDuringABuildComeOut) {
    supporters->UpdateInstancesCount(1, 1, 1);
    const glm::vec3 home = train->workerHome->transform().position();
    for (Supporter* s : {static_cast<Supporter*>(supporters->dogs[0].get()),
                         static_cast<Supporter*>(supporters->megaphones[0].get()),
                         static_cast<Supporter*>(supporters->drones[0].get())}) {
        EXPECT_TRUE(s->Boarded()) << "hired between builds: on the train";
        EXPECT_EQ(s->transform().position(), home);
    }
    EXPECT_EQ(supporters->dogs[0]->state, WorkerDog::State::Boarded);

    workers->Building = true;
    supporters->UpdateInstancesCount(2, 2, 2);
    EXPECT_TRUE(supporters->dogs[0]->Boarded()) << "the one hired before stays on the train";
    EXPECT_FALSE(supporters->dogs[1]->Boarded()) << "hired during a build: out at once";
    EXPECT_FALSE(supporters->megaphones[1]->Boarded());
    EXPECT_FALSE(supporters->drones[1]->Boarded());

    supporters->UnBoard();
    for (const auto& d : supporters->dogs) EXPECT_FALSE(d->Boarded());
    for (const auto& m : supporters->megaphones) EXPECT_FALSE(m->Boarded());
    for (const auto& d : supporters->drones) EXPECT_FALSE(d->Boarded());
}

TEST_F(SupporterManagerTest, BoardingSendsEveryoneBackAndReportsWhileOneIsOut) {
    MakeStation(Box(2, 1, 2));
    supporters->UpdateInstancesCount(1, 1, 1);
    supporters->UnBoard();
    for (Supporter* s : {static_cast<Supporter*>(supporters->dogs[0].get()),
                         static_cast<Supporter*>(supporters->megaphones[0].get()),
                         static_cast<Supporter*>(supporters->drones[0].get())})
        s->transform().SetPosition({3, 0, 3});
    int framesOut = 0;
    for (;; ++framesOut) {
        bool any = false;
        supporters->TryBoardUntilAllOnBoard(any);
        if (!any || framesOut > 60 * 30) break;
        Frames(1);
    }
    EXPECT_GT(framesOut, 10) << "they walk back, it takes a while";
    EXPECT_LT(framesOut, 60 * 30);
    const glm::vec3 home = train->workerHome->transform().position();
    for (Supporter* s : {static_cast<Supporter*>(supporters->dogs[0].get()),
                         static_cast<Supporter*>(supporters->megaphones[0].get()),
                         static_cast<Supporter*>(supporters->drones[0].get())}) {
        EXPECT_TRUE(s->Boarded());
        EXPECT_TRUE(WalkingObject::IsNearEnough(s->transform().position(), home));
    }
    EXPECT_EQ(supporters->dogs[0]->state, WorkerDog::State::Boarded);
}

TEST_F(SupporterManagerTest, AMissingTemplateIsNamedOnceAndSpawnsNothingButKeepsTheCount) {
    supporters->megaphoneTemplate = {};
    Save().supportersCount.Set(SupporterKind::MegaphoneMan, 2);
    Save().supportersCount.Set(SupporterKind::WorkerDog, 1);
    engine::log::Capture log;
    supporters->ApplySavedCounts();
    supporters->ApplySavedCounts();
    EXPECT_EQ(log.Matching("no template for MegaphoneMan").size(), 1u);
    EXPECT_TRUE(supporters->megaphones.empty());
    EXPECT_EQ(supporters->dogs.size(), 1u) << "the other kinds still come";
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::MegaphoneMan), 2) << "the owned count is kept";
}

TEST_F(SupporterManagerTest, ALevelBeyondItsTableIsNamedOnceAndClamped) {
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, 15);  // the table ends at 10
    engine::log::Capture log;
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 10);
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 10);
    EXPECT_EQ(log.Matching("WorkerDog upgrade level 15").size(), 1u);
    supporters->UpdateInstancesCount(1, 0, 0);
    EXPECT_EQ(supporters->dogs[0]->capacity(), WorkerDog::CapacityAt(10));
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, -3);
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 0);
    EXPECT_EQ(log.Matching("WorkerDog upgrade level -3").size(), 1u);
}

// ---- build-progress rewards -----------------------------------------------------------------------

struct RewardCase {
    const char* name;
    int64_t code;
    int dogs, drones, megaphones;
    int64_t crystals;
};

class ProgressRewardTest : public SupporterManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ProgressRewardTest, TheQuarterOfTheCurrentStationGrantsItsEntry) {
    const RewardCase& c = GetParam();
    Save().level = 1;  // station 1: entries 3, 4, 5
    UpgradeManager::progressReward = {9, 9, 9, 9, c.code, 9};
    const int64_t gemsBefore = Save().gem;
    supporters->AddProgReward(0.5f);
    EXPECT_EQ(supporters->Count(SupporterKind::WorkerDog), c.dogs);
    EXPECT_EQ(supporters->Count(SupporterKind::MedivacDrone), c.drones);
    EXPECT_EQ(supporters->Count(SupporterKind::MegaphoneMan), c.megaphones);
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), c.dogs);
    EXPECT_EQ(Save().gem - gemsBefore, c.crystals);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ProgressRewardTest,
    ::testing::Values(RewardCase{"Dog", 1, 1, 0, 0, 0}, RewardCase{"Drone", 2, 0, 1, 0, 0},
                      RewardCase{"Megaphone", 3, 0, 0, 1, 0}, RewardCase{"FiveCrystals", 5, 0, 0, 0, 5},
                      RewardCase{"Zero", 0, 0, 0, 0, 0}, RewardCase{"Negative", -4, 0, 0, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SupporterManagerTest, RewardCodesMapToTheirKinds) {
    EXPECT_EQ(SupporterManager::GetProgRewardKind(1), ProgRewardKind::WorkerDog);
    EXPECT_EQ(SupporterManager::GetProgRewardKind(2), ProgRewardKind::MoneyDrone);
    EXPECT_EQ(SupporterManager::GetProgRewardKind(3), ProgRewardKind::Megaphone);
    EXPECT_EQ(SupporterManager::GetProgRewardKind(0), ProgRewardKind::Gem);
    EXPECT_EQ(SupporterManager::GetProgRewardKind(7), ProgRewardKind::Gem);
    Save().level = 2;
    UpgradeManager::progressReward = {0, 0, 0, 0, 0, 0, 11, 12, 13};
    EXPECT_EQ(SupporterManager::GetProgReward(0.25f), 11);
    EXPECT_EQ(SupporterManager::GetProgReward(0.75f), 13);
}

}  // namespace
}  // namespace Tollerby::Systems
