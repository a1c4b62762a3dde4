/*
 * Drives one supporter dog through its whole job: fetching packages at the deposit, holding them
 * on its tray, handing them to workers, and boarding the train. Tests either give the dog a block
 * directly or let the manager's StartBuild choose it, then step frames until Working, state or
 * Holding() changes. The dog, the station, the deposit and the crew come from the shared fixture,
 * so each test begins by making a station and then the dog. The level tests need no station and
 * check only the figures derived from the saved upgrade.
 */
#include "building/worker_dog.hpp"

#include <gtest/gtest.h>

#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class WorkerDogTest : public CrewTest {
protected:
    void SetUp() override {
        CrewTest::SetUp();
        MakeSupporters();
        // The huge interval keeps the deposit from refilling during a test, so Count only falls by
        // what is taken and can be compared exactly.
        deposit->interval = 1e9f;  // fed by hand
        deposit->Count = 50;
    }
    // One dog, out of the train.
    WorkerDog& Dog() {
        // The first argument is the number of dogs. The dog has to exist before UnBoard can let it
        // out, and the returned reference holds only until the count is lowered again.
        supporters->UpdateInstancesCount(1, 0, 0);
        supporters->UnBoard();
        return *supporters->dogs.at(0).get();
    }
    // Takes the station's next block the way the manager would. The station must still have an
    // unready one, because the pointer is dereferenced even when the expectation fails;
    // ASSERT_TRUE is not possible in a function that returns a value.
    BuildUnit& Next(Station& s) {
        BuildUnit* unit = nullptr;
        EXPECT_TRUE(s.TryGetUnreadyUnit(unit));
        return *unit;
    }
    static int PackagesShown(const WorkerDog& dog) {
        int n = 0;
        // Empty slots and hidden packages add zero, so this is what a player would see on the tray
        // and not the dog's own count.
        for (const auto& p : dog.packages) n += p && p->activeSelf();
        return n;
    }
};

struct LevelCase {
    const char* name;
    int32_t level;
    // Two plus the rounded 0.6 per level: level 3 gives 1.8, rounded to 2, so 4; level 10 gives 6,
    // so 8.
    int32_t capacity;
    // Half a second less 0.25 per level, with no floor at zero: level 3 gives 0.5 - 0.75 = -0.25.
    float craftTime;
};

class DogLevelTest : public WorkerDogTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DogLevelTest, CapacityAndCraftTimeFollowTheUpgradeLevel) {
    const LevelCase& c = GetParam();
    // Saved before Dog() creates the dog, so the level is in place whether it is read at creation
    // or on each call.
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, c.level);
    WorkerDog& dog = Dog();
    EXPECT_EQ(dog.capacity(), c.capacity);
    EXPECT_FLOAT_EQ(dog.craftTime(), c.craftTime);
}

// 0.6 u rounds to the nearest whole number, halves to even.
INSTANTIATE_TEST_SUITE_P(Levels, DogLevelTest,
                         ::testing::Values(LevelCase{"Level0", 0, 2, 0.5f}, LevelCase{"Level1", 1, 3, 0.25f},
                                           LevelCase{"Level3", 3, 4, -0.25f},
                                           LevelCase{"Level5", 5, 5, -0.75f},
                                           LevelCase{"Level10", 10, 8, -2.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(WorkerDogTest, ACapacityTwoDogLoadsAtHoldingZeroAndOneThenLoadsAThirdAndUnloads) {
    Station& s = MakeStation(Box(4, 1, 4));
    WorkerDog& dog = Dog();
    // Starts the dog away from the deposit so that the first fetch includes a walk; the second one
    // is timed without it.
    dog.transform().SetPosition({3, 0, 3});
    ASSERT_EQ(dog.capacity(), 2);

    dog.StartBuild(Next(s));
    EXPECT_TRUE(dog.Working) << "busy from inside the call";
    EXPECT_EQ(dog.state, WorkerDog::State::Loading);
    ASSERT_TRUE(RunUntil([&] { return !dog.Working; }, 60 * 20));
    EXPECT_EQ(dog.Holding(), 1);
    EXPECT_EQ(dog.state, WorkerDog::State::Loading);
    const glm::vec3 stand = train->depositStand->transform().position();
    EXPECT_TRUE(WalkingObject::IsNearEnough(dog.transform().position(), stand))
        << "it fetched at the deposit";

    dog.StartBuild(Next(s));
    // Read after StartBuild, so only the wait is measured. At level 0 the craft time is 0.5 s,
    // about 30 frames at 60 a second; the limit of 40 leaves some slack but no room for a walk.
    const int64_t before = world.time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return !dog.Working; }, 60 * 5));
    EXPECT_LE(world.time().frameCount - before, 40) << "already at the deposit: no walk, just the craft time";
    EXPECT_EQ(dog.Holding(), 2);
    EXPECT_EQ(dog.state, WorkerDog::State::Loading);

    // Capacity is compared with what the dog holds before it loads. Holding 0 and 1 are below 2
    // and leave it Loading; holding 2 is not, so this load makes three and turns it to Unloading.
    dog.StartBuild(Next(s));  // tray full: a third, then off to unload
    ASSERT_TRUE(RunUntil([&] { return dog.Holding() == 3; }, 60 * 5));
    EXPECT_EQ(dog.state, WorkerDog::State::Unloading);
    EXPECT_TRUE(dog.Unloadable());
    EXPECT_TRUE(dog.Working);
    Frames(1);
    EXPECT_EQ(PackagesShown(dog), 3) << "three packages on the tray";
    EXPECT_EQ(deposit->Count, 47) << "one package per block";
}

TEST_F(WorkerDogTest, SwitchingTheDogOffMidFetchStopsItsJob) {
    Station& s = MakeStation(Box(4, 1, 4));
    WorkerDog& dog = Dog();
    dog.transform().SetPosition({3, 0, 3});
    dog.StartBuild(Next(s));
    Frames(2);
    ASSERT_TRUE(dog.Working);
    const glm::vec3 where = dog.transform().position();
    dog.SetEnabled(false);
    EXPECT_FALSE(dog.Working);
    // Long enough for the walk to have finished had it gone on, so an unchanged position shows
    // that it was cancelled and not merely slow.
    Frames(300);
    EXPECT_EQ(dog.transform().position(), where) << "the fetch walk stopped with the component";
    EXPECT_EQ(dog.Holding(), 0);
}

TEST_F(WorkerDogTest, TheStationsLastBlockGoesToADogThatLoadsItAndUnloadsAtOnce) {
    Station& s = MakeStation(Box(3, 1, 1));
    // Two of the three blocks are completed here, which leaves exactly one to hand out. With
    // nothing more to fetch, the dog must unload at one package although its capacity is two.
    workers->Skip(2, false, false, false);
    WorkerDog& dog = Dog();
    workers->StartBuild();  // no workers: the dog takes the last block
    EXPECT_FALSE(s.HasUnreadyUnit());
    EXPECT_TRUE(dog.Working);
    EXPECT_EQ(dog.state, WorkerDog::State::Loading);
    ASSERT_TRUE(RunUntil([&] { return dog.Holding() == 1; }, 60 * 20));
    EXPECT_EQ(dog.state, WorkerDog::State::Unloading) << "loaded and unloading in one go";
    EXPECT_TRUE(dog.Unloadable());
}

TEST_F(WorkerDogTest, ADogHoldingThreeKeepsThemUntilEachWorkerPicksItsBlockUp) {
    Station& s = MakeStation(Box(3, 1, 1));
    WorkerDog& dog = Dog();
    workers->StartBuild();
    ASSERT_TRUE(RunUntil([&] { return dog.Unloadable() && dog.Holding() == 3; }, 60 * 30));
    EXPECT_FALSE(s.HasUnreadyUnit());

    Crew(2);  // two workers come for the blocks
    Frames(1);
    // A block moves from unready to ready when a worker registers for it. Holding() counts both
    // lists, so it stays at 2 + 1 = 3 until a pickup.
    EXPECT_EQ(dog.ready.size(), 2u);
    EXPECT_EQ(dog.unready.size(), 1u);
    EXPECT_EQ(dog.Holding(), 3) << "handed over, not yet picked up";
    for (const Worker* w : dog.registered) EXPECT_TRUE(w->Working);
    bool consistent = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            // One block is still unclaimed, so the count must be 1 plus the claimed ones in every
            // frame: 3, then 2, then 1. The result is gathered in a flag because the lambda has to
            // return the stop condition.
            consistent = consistent && dog.Holding() == 1 + static_cast<int>(dog.ready.size());
            return dog.ready.empty();
        },
        60 * 20));
    EXPECT_TRUE(consistent) << "Holding falls only as the workers pick their blocks up";
    EXPECT_EQ(dog.Holding(), 1);
    EXPECT_TRUE(dog.Working) << "it keeps waiting for the third worker";
    EXPECT_TRUE(dog.Unloadable());
    const glm::vec3 waitingAt = dog.transform().position();
    Frames(10);
    EXPECT_EQ(dog.transform().position(), waitingAt) << "at its unload point";

    ASSERT_TRUE(RunUntil([&] { return dog.Holding() == 0; }, 60 * 30)) << "a worker came back for the third";
    EXPECT_TRUE(RunUntil([&] { return !dog.Working; }, 2)) << "free once its tray is empty";
    ASSERT_TRUE(RunUntil([&] { return s.IsDone(); }, 60 * 30));
}

TEST_F(WorkerDogTest, DogsAreNeverBoosted) {
    MakeStation(Box(2, 1, 2));
    WorkerDog& dog = Dog();
    Crew(1);
    Worker& w = W(0);
    // Worker and dog get the same position and the same Working flag, so neither range nor
    // idleness can explain why only one of them is boosted.
    w.sceneObject().SetActive(true);
    w.Working = true;
    w.transform().SetPosition({1, 0, 1});
    dog.transform().SetPosition({1, 0, 1});
    dog.Working = true;
    workers->LocalBoostArea({1, 0, 1}, 5.0f, 2.0f);
    workers->BoostArea(2.0f);
    EXPECT_TRUE(w.localSpeedBoosted);
    EXPECT_FALSE(dog.localSpeedBoosted);
}

TEST_F(WorkerDogTest, ADogLeavingWithBlocksOnItsTrayBuildsThemSoTheStationCanFinish) {
    Station& s = MakeStation(Box(2, 1, 1));
    WorkerDog& dog = Dog();
    dog.StartBuild(Next(s));
    ASSERT_TRUE(RunUntil([&] { return dog.Holding() == 1; }, 60 * 20));
    // Removes the dog while its tray holds a block the station has already given out. Unless the
    // dog builds that block on leaving, nobody else could take it and the station would stay
    // unfinished.
    supporters->UpdateInstancesCount(0, 0, 0);
    Frames(1);
    EXPECT_EQ(s.DoneCount(), 1);
    EXPECT_TRUE(workers->packageQueue.empty());
    ASSERT_EQ(hud.coins.size(), 1u) << "and it is paid for";
}

TEST_F(WorkerDogTest, BoardingWalksBackAndHides) {
    MakeStation(Box(2, 1, 1));
    WorkerDog& dog = Dog();
    dog.transform().SetPosition({2, 0, 2});
    EXPECT_TRUE(dog.CanBoard());
    dog.BoardTrain();
    EXPECT_EQ(dog.state, WorkerDog::State::Boarding);
    // CanBoard turns false as soon as boarding starts, not on arrival, so a second order during
    // the walk back is ruled out.
    EXPECT_FALSE(dog.CanBoard());
    ASSERT_TRUE(RunUntil([&] { return dog.Boarded(); }, 60 * 20));
    EXPECT_EQ(dog.state, WorkerDog::State::Boarded);
    EXPECT_TRUE(
        WalkingObject::IsNearEnough(dog.transform().position(), train->workerHome->transform().position()));
}

}  // namespace
}  // namespace Tollerby::Systems
