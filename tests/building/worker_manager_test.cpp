/*
 * Exercises the manager that runs a station from start to finish, along with the income rules and
 * the super worker and UFO runs. StartBuild first sends workers to clear scenery, then reports
 * BuildStarted and hands out blocks; when the last is done it reports BuildDoneCallback, brings
 * the crew back on board and ends with BuildFinishedCallback. Skip completes blocks without
 * workers and leaves the running loop to notice on the next frame. Results are read from recording
 * doubles: cycle keeps the callbacks in order, while hud keeps coins and progress. Tests set the
 * saved record and the station first, since later calls read both.
 */
#include "building/worker_manager.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <set>

#include "building/block_income.hpp"
#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"
#include "building/crew_test_doubles.hpp"
#include "building/super_worker.hpp"
#include "building/ufo.hpp"
#include "building/worker_dog.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class WorkerManagerTest : public CrewTest {
protected:
    // Has no effect until a test passes it to workers->scenery; the order of its pieces is the
    // order in which the site is cleared.
    TestRoad road;

    TestDeco& Deco(glm::vec3 at) {
        engine::SceneObject& o = world.CreateObject("deco");
        o.transform().SetPosition(at);
        TestDeco& d = o.AddComponent<TestDeco>();
        // The road refers to a piece owned by the world, so a cleared piece is destroyed there and
        // not by this list.
        road.pieces.emplace_back(&d);
        return d;
    }
    // Every worker shown at `at` and given a long job, so it counts as working.
    void AllWorking(glm::vec3 at) {
        for (auto& ref : workers->workers) {
            ref->sceneObject().SetActive(true);
            ref->transform().SetPosition(at);
            // Only the flag is set and no job is started, so nothing moves the workers or clears
            // it while a boost is being checked.
            ref->Working = true;
        }
    }
};

TEST(BlockIncomeTest, TheTableIn32BitArithmetic) {
    struct Case {
        const char* name;
        BlockIncomeInputs in;
        // With factor f = 3 from level 5 on and 1 below it, built is v * f * k, cleaned is v * f /
        // 3 * k with whole-number division, and skipped is v * k without the factor. For v 13,
        // level 0 and k 2 that is 26, 13 / 3 * 2 = 8, and 26.
        int32_t built, cleaned, skipped;
    } cases[] = {
        {"level 7, no boost", {10, 7, 2}, 60, 20, 20},
        {"level 7, timed boost", {10, 7, 3}, 90, 30, 30},
        {"level 4: factor 1", {10, 4, 2}, 20, 6, 20},
        {"level 5: factor 3", {10, 5, 2}, 60, 20, 20},
        {"unit income level 3", {13, 0, 2}, 26, 8, 26},
        {"beyond 32 bits holds at the top",
         {2'000'000'000, 100, 3},
         std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max() / 3 * 3,
         std::numeric_limits<int32_t>::max()},
    };
    // In the last case v * f is held at the 32-bit maximum before the division by three, so
    // cleaned ends at 2147483646, one below the maximum, while the other two stop at the maximum
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockIncome::Built(c.in), c.built);
        EXPECT_EQ(BlockIncome::Cleaned(c.in), c.cleaned);
        EXPECT_EQ(BlockIncome::Skipped(c.in), c.skipped);
    }
}

TEST_F(WorkerManagerTest, IncomeInputsComeFromTheSavedRecordAndTheClock) {
    Save().level = 7;
    BlockIncomeInputs in = BlockIncome::Current();
    EXPECT_EQ(in.v, 10);
    EXPECT_EQ(in.level, 7);
    EXPECT_EQ(in.k, 2);
    // The boost counts only while its end lies strictly after the clock: now + 60 raises k from 2
    // to 3, and an end equal to now gives 2 again.
    Save().rvBoostEndTime = static_cast<int32_t>(kNow + 60);
    EXPECT_EQ(BlockIncome::Current().k, 3);
    Save().rvBoostEndTime = static_cast<int32_t>(kNow);
    EXPECT_EQ(BlockIncome::Current().k, 2) << "a boost ending now is over";
    // Each unit income level adds one to the base of 10, so level 3 gives 13.
    Save().upgrades.Set(UpgradeKind::UnitIncome, 3);
    EXPECT_EQ(BlockIncome::Current().v, 13);
}

TEST_F(WorkerManagerTest, SkipPastTheEndCompletesWhatIsLeftAndTheLoopEndsNextFrame) {
    Station& s = MakeStation(Box(5, 1, 5));
    workers->Skip(5, false, false, false);
    workers->StartBuild();
    ASSERT_TRUE(workers->Building);
    Frames(2);
    EXPECT_EQ(cycle.Count("BuildDoneCallback"), 0u);
    // Drops whatever was recorded so far, so the count below belongs to the second Skip alone.
    hud.coins.clear();
    // Five of the 25 blocks are done already. The first 20 turns complete the rest at 10 * 2 = 20
    // each, and turns that find no block pay nothing.
    workers->Skip(50, /*spawnEffect=*/true, /*spawnCoin=*/true, /*addIncome=*/true);
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(hud.coins.size(), 20u) << "20 blocks completed, 30 turns did nothing";
    for (const auto& c : hud.coins) EXPECT_EQ(c.amount, 20);
    EXPECT_EQ(hud.progress.back(), std::make_pair(25, 25));
    EXPECT_EQ(Save().buildingBlockCount, 25);
    EXPECT_TRUE(workers->Building) << "Skip does not look at the loop";
    // Skip runs outside the loop's own update, so the callback is due exactly one frame later and
    // not inside the call.
    const int64_t frame = world.time().frameCount;
    Frames(1);
    EXPECT_EQ(cycle.Count("BuildDoneCallback"), 1u);
    EXPECT_EQ(cycle.doneFrame, frame + 1);
    EXPECT_FALSE(workers->Building);
}

TEST_F(WorkerManagerTest, SkipOfZeroOnlyRefreshesTheProgress) {
    Station& s = MakeStation(Box(3, 1, 1));
    // A deliberately wrong saved count. It has to become the station's real count of 0, which
    // shows that Skip writes the record even when it completes nothing.
    Save().buildingBlockCount = 99;
    workers->Skip(0, true, true, true);
    EXPECT_EQ(s.DoneCount(), 0);
    EXPECT_TRUE(hud.coins.empty());
    ASSERT_EQ(hud.progress.size(), 1u);
    EXPECT_EQ(hud.progress[0], std::make_pair(0, 3));
    EXPECT_EQ(Save().buildingBlockCount, 0);
}

TEST_F(WorkerManagerTest, SkipWithoutCoinPaysAtOnceOnlyWhenAsked) {
    MakeStation(Box(4, 1, 1));
    const int64_t before = Manager::Money();
    workers->Skip(2, false, false, /*addIncome=*/true);
    EXPECT_EQ(Manager::Money(), before + 2 * 20);
    // Uses up the last two blocks, so the unchanged money comes from the flag and not from a lack
    // of blocks to complete.
    workers->Skip(2, false, false, /*addIncome=*/false);
    EXPECT_EQ(Manager::Money(), before + 2 * 20) << "a resumed station pays nothing again";
}

TEST_F(WorkerManagerTest, AResumedCountIsCompletedQuietlyAndOnlyShown) {
    Station& s = MakeStation(Box(8, 1, 1));
    const int64_t before = Manager::Money();
    // Two of eight is exactly a quarter, the point where a normal progress report would grant its
    // reward. The count therefore goes through hud.shown and leaves hud.progress empty.
    workers->CompleteResumed(2);
    EXPECT_EQ(s.DoneCount(), 2);
    EXPECT_TRUE(hud.coins.empty());
    EXPECT_EQ(Manager::Money(), before);
    EXPECT_TRUE(hud.progress.empty()) << "a reached quarter is granted only by a build reaching it";
    ASSERT_EQ(hud.shown.size(), 1u);
    EXPECT_EQ(hud.shown[0], std::make_pair(2, 8));
    EXPECT_EQ(Save().buildingBlockCount, 2);
}

TEST_F(WorkerManagerTest, AreaBoostReachesTheFirstFiveWorkingWorkersInRange) {
    Crew(9);
    AllWorking({0, 0, 0});
    W(1).Working = false;                         // in range but idle
    W(3).transform().SetPosition({30, 0, 0});     // working but too far
    W(5).transform().SetPosition({0, 50, 2.9f});  // height does not count
    workers->LocalBoostArea({0, 7, 0}, 3.0f, 10.0f);
    // The five places go in crew order to workers 0, 2, 4, 5 and 6. Worker 1 is idle and worker 3
    // is out of range, and neither uses up a place; 7 and 8 are in range but come after the fifth.
    const bool expected[] = {true, false, true, false, true, true, true, false, false};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(W(i).localSpeedBoosted, expected[i]) << "worker " << i;

    // Clears the flags so that the next result comes from BoostArea alone. It has neither a range
    // nor a limit of five, so worker 3 at 30 units is boosted too and only the idle one is left
    // out.
    for (auto& ref : workers->workers) ref->localSpeedBoosted = false;
    workers->BoostArea(1.0f);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(W(i).localSpeedBoosted, i != 1) << "every working worker";
}

TEST_F(WorkerManagerTest, ARestingWorkerDelaysBoardingUntilItsJobEnds) {
    MakeStation({{{2, 0.5f, 2}}});
    deposit->Count = 10;
    Crew(1);
    // Two seconds of rest are about 120 frames, so the 60 frames stepped after the last block
    // still fall inside it.
    W(0).afterRestTime = 2.0f;
    workers->StartBuild();
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildDoneCallback") == 1; }, 3000));
    EXPECT_TRUE(W(0).Working) << "still resting when the last block is done";
    EXPECT_FALSE(W(0).boarding);
    Frames(60);
    EXPECT_FALSE(W(0).boarding) << "boarding waits for the rest to end";
    EXPECT_EQ(cycle.Count("BuildFinishedCallback"), 0u);
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildFinishedCallback") == 1; }, 3000));
    EXPECT_TRUE(W(0).Boarded());
    const glm::vec3 home = train->workerHome->transform().position();
    // Compares x and z only; a difference in height between the worker and the home point does not
    // matter.
    EXPECT_LT(glm::length(
                  glm::vec2(W(0).transform().position().x - home.x, W(0).transform().position().z - home.z)),
              1.1f);
    EXPECT_EQ(cycle.calls,
              (std::vector<std::string>{"BuildStarted", "BuildDoneCallback", "BuildFinishedCallback"}));
}

TEST_F(WorkerManagerTest, WorkersTakeBlocksBeforeDogs) {
    Station& s = MakeStation(Box(3, 1, 1));
    // Completes units[0], so the next two blocks to hand out are units[1] and units[2], one for
    // the worker and one for the dog.
    workers->Skip(1, false, false, false);
    MakeSupporters().UpdateInstancesCount(1, 0, 0);
    supporters->UnBoard();
    WorkerDog& dog = *supporters->dogs.at(0).get();
    deposit->Count = 10;
    // The worker joins after the dog is already out, so its getting the first block comes from the
    // hand-out order and not from who was there first.
    Crew(1);
    workers->StartBuild();
    EXPECT_FALSE(s.HasUnreadyUnit());
    EXPECT_TRUE(W(0).Working);
    EXPECT_TRUE(dog.Working) << "the dog was given the block left over";
    EXPECT_EQ(s.ready.front().get(), s.units[1].get()) << "the worker got the first block";
    ASSERT_TRUE(RunUntil([&] { return dog.Holding() == 1; }, 600));
    ASSERT_FALSE(dog.unready.empty());
    EXPECT_EQ(dog.unready.front().get(), s.units[2].get()) << "the dog loaded the second";
}

TEST_F(WorkerManagerTest, SiteIsClearedInListOrderBeforeBlocksAreHandedOut) {
    MakeStation(Box(2, 1, 2));
    workers->scenery.Set(&road);
    TestDeco& a = Deco({1, 0, 1});
    TestDeco& outside = Deco({40, 0, 1});
    TestDeco& b = Deco({3, 0, 3});
    TestDeco& c = Deco({-1, 0, 4});
    // These references turn empty when their piece is destroyed. The plain references from Deco
    // would dangle, so they are not used after the building starts.
    engine::Ref<TestDeco> ra(&a), rb(&b), rc(&c), rOut(&outside);
    Crew(2);
    deposit->Count = 100;
    workers->StartBuild();
    EXPECT_TRUE(W(0).Working);
    EXPECT_TRUE(W(1).Working);
    // Two workers take the first two pieces on the site. BuildStarted is held back until the third
    // has been given out as well, so no call is recorded yet.
    EXPECT_TRUE(cycle.calls.empty()) << "a third piece waits for a free worker";
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildStarted") == 1; }, 3000));
    ASSERT_TRUE(RunUntil([&] { return !ra && !rb && !rc; }, 3000));
    EXPECT_TRUE(rOut) << "scenery off the site stays";
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildFinishedCallback") == 1; }, 6000));
    size_t cleaned = 0;
    // Clearing pays 10 / 3 = 3, times 2, so 6 a piece. The amount tells these coins apart from
    // those for blocks, which pay 20.
    for (const auto& coin : hud.coins) cleaned += coin.amount == (10 / 3) * 2;
    EXPECT_EQ(cleaned, 3u);
}

TEST_F(WorkerManagerTest, SkipCleansRemovesTheSiteScenery) {
    MakeStation(Box(2, 1, 2));
    workers->scenery.Set(&road);
    engine::Ref<TestDeco> in(&Deco({1, 0, 1})), out(&Deco({-30, 0, 0}));
    workers->SkipCleans();
    // Destroyed objects go away with the frame, so the references can be checked only after one
    // has passed.
    Frames(1);
    EXPECT_FALSE(in);
    EXPECT_TRUE(out);
    EXPECT_TRUE(hud.coins.empty()) << "without payment";
}

TEST_F(WorkerManagerTest, RemoveAllWorkersIsRefusedWhileBuilding) {
    MakeStation(Box(3, 1, 3));
    Crew(3);
    workers->StartBuild();
    // Has to exist before the refused call, because it collects only what is logged during its
    // lifetime.
    engine::log::Capture log;
    workers->RemoveAllWorkers();
    EXPECT_EQ(log.Matching("RemoveAllWorkers should not be called during building").size(), 1u);
    EXPECT_EQ(log.CountErrors(), 1u);
    EXPECT_EQ(workers->workers.size(), 3u);

    // Finishes all nine blocks, so the crew can board and the build can end; after that, removal
    // is allowed.
    workers->Skip(9, false, false, false);
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildFinishedCallback") == 1; }, 3000));
    // Watches one worker of the old crew. Since it turns empty while the crew counts three again,
    // the new workers are not the old ones kept.
    engine::Ref<Worker> first(&W(0));
    workers->RemoveAllWorkers();
    EXPECT_TRUE(workers->workers.empty());
    Frames(1);
    EXPECT_FALSE(first) << "destroyed";
    EXPECT_EQ(workers->workers.size(), 3u) << "the next frame spawns a new crew";
}

TEST_F(WorkerManagerTest, CrewSizeAndTiersFollowTheUpgrades) {
    // The crew is one worker plus the upgrade level, so level 3 gives four.
    Save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 3);
    Save().upgrades.Set(UpgradeKind::WorkerTier, 6);
    workers->ApplyCrewUpgrades();
    ASSERT_EQ(workers->workers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(W(i).tier, 6);
        EXPECT_TRUE(W(i).Boarded()) << "spawned hidden, on the train";
        const glm::vec3 home = train->workerHome->transform().position();
        EXPECT_EQ(W(i).transform().position(), home);
    }
    // Adds two workers of the tier below the current one, after the four already there: 4 + 2 = 6,
    // the last two at tier 5.
    workers->prevTierWorkerCount = 2;
    workers->UpdateTier();
    ASSERT_EQ(workers->workers.size(), 6u);
    EXPECT_EQ(W(3).tier, 6);
    EXPECT_EQ(W(4).tier, 5);
    EXPECT_EQ(W(5).tier, 5);
    // The upgrades now ask for a smaller crew than the six present, and none of them may be
    // removed.
    Save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 0);
    workers->ApplyCrewUpgrades();
    EXPECT_EQ(workers->workers.size(), 6u) << "the crew only grows";
}

TEST_F(WorkerManagerTest, SpeedWriteGivesEveryWorkerItsOwnFactor) {
    Crew(20);
    workers->SetSpeed(10.0f);
    std::set<float> speeds;
    for (auto& ref : workers->workers) {
        // A speed of 10 is multiplied by a factor between 0.8 and 1.2 for each worker, which gives
        // 8 to 12.
        EXPECT_GE(ref->speed, 8.0f);
        EXPECT_LE(ref->speed, 12.0f);
        speeds.insert(ref->speed);
    }
    // Asks for more than 15 different values out of 20, so a chance repeat does not fail the test
    // but one shared factor does.
    EXPECT_GT(speeds.size(), 15u);
}

TEST_F(WorkerManagerTest, RandomWorkerIsAMemberOfTheCrew) {
    EXPECT_EQ(workers->GetRandomWorker(), nullptr);
    Crew(4);
    std::set<Worker*> seen;
    // With even draws, the chance that 200 of them miss one of four workers is far below one in a
    // billion, so the test is stable without a fixed seed.
    for (int i = 0; i < 200; ++i) {
        Worker* w = workers->GetRandomWorker();
        ASSERT_NE(w, nullptr);
        seen.insert(w);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(WorkerManagerTest, ConfettiAtEveryPointAndTheDeveloperLine) {
    Save().level = 18;
    Save().upgrades.Set(UpgradeKind::WorkerTier, 2);
    Station& s = MakeStation(Box(2, 1, 1));
    workers->confettiSize = 1.5f;
    engine::log::Capture log;
    workers->StartBuild();
    // Completes both blocks without a crew, so nobody has to walk back and the finish follows
    // shortly.
    workers->Skip(2, false, false, false);
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildFinishedCallback") == 1; }, 100));
    engine::SceneObject* point = s.confettiPivotRoot->child(0);
    EXPECT_EQ(point->transform().localScale(), glm::vec3(1.5f));
    ASSERT_EQ(point->childCount(), 1u);
    EXPECT_EQ(point->child(0)->name(), "Confetti");
    const auto lines = log.Matching("Build elapsed");
    ASSERT_EQ(lines.size(), 1u);
    // The elapsed time varies from run to run, so only its form is checked: digits, a point and
    // exactly one decimal. The level, tier and station are fixed.
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(Level 18 Tier 2 Station 3 Build elapsed: \d+\.\ds)")))
        << lines[0];
}

// The game's build effect is made once and kept: every block finished at once puffs from it,
// where the block stands, and it stays for the next ones when the puffs have gone.
TEST_F(WorkerManagerTest, BuildPuffsComeFromOneKeptEffectAtEachBlock) {
    Station& s = MakeStation(Box(3, 1, 2));
    engine::SceneObject& crew = workers->sceneObject();
    const size_t before = crew.childCount();
    workers->Skip(3, /*spawnEffect=*/true, false, false);
    ASSERT_EQ(crew.childCount(), before + 1) << "one effect for three puffs";
    engine::SceneObject* effect = crew.child(before);
    auto* puffs = effect->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(puffs, nullptr);
    // No frame has passed since Skip, so all three puffs are still complete: 3 * 24 = 72.
    ASSERT_EQ(puffs->particleCount(), 72u);
    // Each finished block has its puff of 24, inside the effect's sphere around the block.
    std::vector<int> near(s.units.size(), 0);
    for (const engine::Particle& p : puffs->particles())
        for (size_t i = 0; i < s.units.size(); ++i)
            if (glm::distance(p.origin, s.units[i]->transform().position()) <= puffs->shapeRadius + 1e-4f)
                ++near[i];
    std::vector<int> done;
    // Keeps only the finished blocks, so the test does not depend on which three of the six Skip
    // picks.
    for (size_t i = 0; i < s.units.size(); ++i)
        if (s.units[i]->done) done.push_back(near[i]);
    EXPECT_EQ(done, std::vector<int>(3, 24));

    // Lets every particle expire first, so the next count of 48 is made up of the two new puffs of
    // 24 only.
    Frames(60);
    EXPECT_EQ(puffs->particleCount(), 0u);
    workers->Skip(2, true, false, false);
    EXPECT_EQ(crew.childCount(), before + 1) << "the kept effect throws the next puffs too";
    EXPECT_EQ(puffs->particleCount(), 48u);
}

// An effect that bursts on its own when it appears is a copy a block, placed on it, as any
// one-shot effect.
TEST_F(WorkerManagerTest, AOneShotBuildEffectIsCopiedOntoEachBlock) {
    Station& s = MakeStation(Box(2, 1, 1));
    workers->buildEffect = Ref("Prefab/workers/PromotionEffect");
    engine::SceneObject& crew = workers->sceneObject();
    const size_t before = crew.childCount();
    workers->Skip(2, true, false, false);
    ASSERT_EQ(crew.childCount(), before + 2);
    // The copies are appended in the order the blocks are completed, so child before + i belongs
    // to block i.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(crew.child(before + i)->transform().position(), s.units[i]->transform().position());
    Frames(120);
    EXPECT_EQ(crew.childCount(), before) << "each removed itself";
}

TEST_F(WorkerManagerTest, StationWithoutBlocksIsDoneAtOnce) {
    // With no blocks and a crew still on board there is nothing to wait for, so all three
    // callbacks come inside StartBuild, before a frame is stepped.
    MakeStation({});
    Crew(2);
    workers->StartBuild();
    EXPECT_EQ(cycle.calls,
              (std::vector<std::string>{"BuildStarted", "BuildDoneCallback", "BuildFinishedCallback"}))
        << "nothing to build, everyone on board";
    EXPECT_FALSE(workers->Building);
}

TEST_F(WorkerManagerTest, TapWorkersAppearAtTheDepositAndLeaveTheCrewAlone) {
    Station& s = MakeStation(Box(2, 1, 1));
    Crew(1);
    // Asks for one more than the station has blocks; the third finds none to take. The two that do
    // are not counted in the crew, and the idle crew member gets no job from this.
    workers->SpawnSingleUseWorker(3);
    EXPECT_FALSE(s.HasUnreadyUnit());
    EXPECT_EQ(s.ready.size(), 2u) << "only two blocks to take";
    EXPECT_EQ(workers->workers.size(), 1u);
    EXPECT_FALSE(W(0).Working);
}

// ---- the super worker and the UFO --------------------------------------------------------------

// An offer that records what the runs tell it.
class RecordingRunOffer final : public IRunOffer {
public:
    // A run adds false when it starts and true when it ends, so exactly one pair means one run.
    std::vector<bool> activatable;
    std::vector<float> progress;
    void SetActivatable(bool value) override { activatable.push_back(value); }
    void SetRunProgress(float value) override { progress.push_back(value); }
};

class SpecialRunTest : public WorkerManagerTest {
protected:
    RecordingRunOffer superOffer, ufoOffer;

    void SetUp() override {
        WorkerManagerTest::SetUp();
        workers->superWorkerRv.Set(&superOffer);
        workers->ufoRv.Set(&ufoOffer);
        // This is the lower limit of a run's share. At 1 it stays below the shares tested here, so
        // the rates decide; a test that needs a larger share raises it.
        workers->minRvBlockSpawnCount = 1;
        // The super worker and the UFO are available only after this frame, so Super() and Ufo()
        // must not be used earlier.
        Frames(1);  // the special builders take their places
    }
    SuperWorker& Super() { return *workers->superWorker.get(); }
    UFO& Ufo() { return *workers->ufo.get(); }
    // Counts blocks handed out, whether finished or still on their way, so it moves ahead of
    // DoneCount().
    static int Taken(const Station& s) { return s.Count() - static_cast<int>(s.unready.size()); }
};

TEST_F(SpecialRunTest, SuperWorkerThrowsWholeBurstsOfItsShareWithAWaitAfterEach) {
    Station& s = MakeStation(Box(5, 3, 5));  // 75 blocks: N = 7.5
    workers->superWorkerCountRate = 0.1f;
    workers->superWorkerChunkCount = 3.0f;
    workers->superWorkerInterval = 0.5f;
    ASSERT_FLOAT_EQ(workers->SuperWorkerBlockCount(), 7.5f);
    workers->ActivateSuperWorker();
    EXPECT_TRUE(workers->SuperWorkerWorking);
    EXPECT_TRUE(Super().model->activeSelf());
    EXPECT_EQ(superOffer.activatable, std::vector<bool>{false});
    EXPECT_EQ(Taken(s), 3) << "the first burst at once";
    // The interval of 0.5 s is 30 frames. The second burst falls just after frame 30, the third
    // after frame 60, and the wait that follows ends between frames 90 and 92.
    Frames(31);
    EXPECT_EQ(Taken(s), 6);
    Frames(30);
    EXPECT_EQ(Taken(s), 9);
    Frames(29);
    EXPECT_TRUE(workers->SuperWorkerWorking) << "a third wait after the last burst";
    Frames(2);
    EXPECT_FALSE(workers->SuperWorkerWorking);
    // Bursts start while i is below 7.5 and are not cut short, so a share of 7.5 takes 9 blocks.
    EXPECT_EQ(Taken(s), 9) << "bursts of 3 at i = 0, 3 and 6";
    EXPECT_FALSE(Super().model->activeSelf());
    EXPECT_EQ(superOffer.activatable, (std::vector<bool>{false, true}));
    // Nine reports, one for each block, plus a closing 1.0. They are not capped: the eighth is 8 /
    // 7.5 = 1.07 and the ninth 1.2.
    ASSERT_EQ(superOffer.progress.size(), 10u);
    for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(superOffer.progress[i], static_cast<float>(i + 1) / 7.5f);
    EXPECT_EQ(superOffer.progress.back(), 1.0f);
    // The run ends when its last wait is over, while thrown blocks may still be in flight, so
    // completion is awaited separately.
    ASSERT_TRUE(RunUntil([&] { return s.DoneCount() == 9; }, 600));
    EXPECT_EQ(hud.coins.size(), 9u);
}

TEST_F(SpecialRunTest, SuperWorkerRunEndsAtOnceWhenTheStationRunsOut) {
    Station& s = MakeStation(Box(5, 1, 1));
    // Raises the share to 10, twice what the station has, so the run must end for lack of blocks.
    // The first burst takes 3; the second, one second later, takes the last 2, finds no more and
    // ends the run without another wait.
    workers->minRvBlockSpawnCount = 10;
    workers->superWorkerChunkCount = 3.0f;
    workers->superWorkerInterval = 1.0f;
    workers->ActivateSuperWorker();
    Frames(61);
    EXPECT_FALSE(workers->SuperWorkerWorking) << "no wait after the burst that found nothing";
    EXPECT_EQ(Taken(s), 5);
    EXPECT_EQ(superOffer.progress.back(), 1.0f);
}

TEST_F(SpecialRunTest, UfoBuildsItsShareOneBlockAtATimeAndLeaves) {
    Station& s = MakeStation(Box(5, 2, 5));  // 50 blocks: N = 5
    workers->ufoCountRate = 0.1f;
    workers->ufoInterval = 0.25f;
    workers->ActivateUfo();
    EXPECT_TRUE(workers->UfoWorking);
    EXPECT_TRUE(Ufo().sceneObject().activeSelf());
    EXPECT_EQ(Taken(s), 1);
    // Were this accepted, a second false in activatable or a second series of progress values
    // would show up in the checks below.
    workers->ActivateUfo();  // while a run is in progress: nothing
    ASSERT_TRUE(RunUntil([&] { return !workers->UfoWorking; }, 3000));
    EXPECT_EQ(s.DoneCount(), 5);
    EXPECT_EQ(Taken(s), 5);
    EXPECT_EQ(hud.coins.size(), 5u) << "every block paid once";
    EXPECT_EQ(Ufo().BlocksBuilt(), 5);
    // Starts with an explicit 0 and then adds 1 / 5 for each block, unlike the super worker, whose
    // first report is already for a block.
    EXPECT_EQ(ufoOffer.progress, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_EQ(ufoOffer.activatable, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Ufo().sceneObject().activeSelf()) << "rising";
    // Read when the run has just ended and the UFO is still visible; the height at which it
    // disappears must be greater.
    const float hoverHeight = Ufo().transform().position().y;
    ASSERT_TRUE(RunUntil([&] { return !Ufo().sceneObject().activeSelf(); }, 300));
    EXPECT_GT(Ufo().transform().position().y, hoverHeight);
}

TEST_F(SpecialRunTest, BothRunsAndTheCrewShareOneStationAndEveryBlockIsPaidOnce) {
    // Opened before the station is made, so an error logged at any point of the test counts.
    engine::log::Capture log;
    Station& s = MakeStation(Box(6, 2, 5));
    workers->superWorkerCountRate = 0.3f;
    workers->ufoCountRate = 0.2f;
    deposit->Count = 1000;
    Crew(3);
    workers->StartBuild();
    workers->ActivateSuperWorker();
    workers->ActivateUfo();
    ASSERT_TRUE(RunUntil([&] { return cycle.Count("BuildFinishedCallback") == 1; }, 20000));
    EXPECT_TRUE(s.IsDone());
    // One coin for each of the 60 blocks: a block completed by two builders would give more, and
    // one finished without payment fewer.
    EXPECT_EQ(static_cast<int>(hud.coins.size()), s.Count());
    EXPECT_GT(Super().BlocksBuilt(), 0);
    EXPECT_GT(Ufo().BlocksBuilt(), 0);
    EXPECT_TRUE(log.Matching("reported finished twice").empty());
    EXPECT_EQ(log.CountErrors(), 0u);
}

}  // namespace
}  // namespace Tollerby::Systems
