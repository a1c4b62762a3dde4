/*
 * Changes supporter counts, saved data and the build state, then checks the manager's dog,
 * megaphone and drone lists, where the supporters stand and what was logged. Counts arrive by
 * three routes that fill the same lists: directly through UpdateInstancesCount, from the save
 * through ApplySavedCounts, and from the reward table through AddProgReward. Boarding is polled
 * frame by frame because supporters have to travel back. The last test runs a whole build with a
 * crew, swapping the fixture's hud and cycle for recorders and restoring them at the end.
 */
#include "building/supporter_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "building/block_income.hpp"
#include "building/crew_fixture.hpp"
#include "building/medivac_drone.hpp"
#include "building/megaphone_man.hpp"
#include "building/worker_dog.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class SupporterManagerTest : public CrewTest {
protected:
    // ProgressRewardTest inherits this set-up, so its cases start with a supporter manager too.
    void SetUp() override {
        CrewTest::SetUp();
        MakeSupporters();
    }

    template <class T>
    static std::vector<T*> Alive(const std::vector<engine::Ref<T>>& list) {
        // Gives one raw pointer per entry in list order, with nothing filtered out, so that
        // identities can still be compared after the list has shrunk.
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
    // Taken while both dogs are alive: a Ref can tell later that its object was destroyed, which a
    // raw pointer cannot.
    const engine::Ref<WorkerDog> second(dogs[1]), third(dogs[2]);

    supporters->UpdateInstancesCount(1, 2, 1);
    // Destruction is deferred, so a frame must pass before the refs are tested.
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
    // The casts give the three unrelated pointer types one common type, which the braced list
    // needs.
    for (Supporter* s : {static_cast<Supporter*>(supporters->dogs[0].get()),
                         static_cast<Supporter*>(supporters->megaphones[0].get()),
                         static_cast<Supporter*>(supporters->drones[0].get())}) {
        EXPECT_TRUE(s->Boarded()) << "hired between builds: on the train";
        EXPECT_EQ(s->transform().position(), home);
    }
    EXPECT_EQ(supporters->dogs[0]->state, WorkerDog::State::Boarded);

    // The flag is set directly, without starting a build, so only the choice made at hiring is
    // tested. Each kind then grows from one to two: index 0 was hired before the flag and index 1
    // after it.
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
        // The flag starts false in each round and the call raises it while someone is still out.
        // The check comes before the frame is run, so framesOut is the number of frames the return
        // took, capped at about 1800, or thirty seconds.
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
        // Arrival is judged with the walkers' own tolerance, whereas a supporter hired between
        // builds is placed exactly at home.
        EXPECT_TRUE(WalkingObject::IsNearEnough(s->transform().position(), home));
    }
    EXPECT_EQ(supporters->dogs[0]->state, WorkerDog::State::Boarded);
}

TEST_F(SupporterManagerTest, AMissingTemplateIsNamedOnceAndSpawnsNothingButKeepsTheCount) {
    supporters->megaphoneTemplate = {};
    // Both counts go in before the first apply, and the apply runs twice to show that the message
    // is not repeated.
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

TEST_F(SupporterManagerTest, ATemplateOfAnotherKindIsNamedOnceAndSpawnsNothing) {
    // This template does exist, but its root carries another kind, so the mismatch only shows on
    // an instance, which must then be removed again.
    supporters->dogTemplate = Ref("Prefab/supporters/MegaphoneMan");
    engine::log::Capture log;
    supporters->UpdateInstancesCount(2, 0, 0);
    supporters->UpdateInstancesCount(2, 0, 0);
    Frames(1);
    EXPECT_EQ(log.Matching("has no WorkerDog on its root").size(), 1u);
    EXPECT_TRUE(supporters->dogs.empty());
    // Objects waiting to be destroyed may still be listed as children, so only those not marked
    // for destruction are counted.
    size_t children = 0;
    for (size_t i = 0; i < supporters->sceneObject().childCount(); ++i)
        children += !supporters->sceneObject().child(i)->isDestroyPending();
    EXPECT_EQ(children, 0u) << "the stray instance is removed";
}

TEST_F(SupporterManagerTest, ALevelBeyondItsTableIsNamedOnceAndClamped) {
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, 15);  // the table ends at 10
    engine::log::Capture log;
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 10);
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 10);
    EXPECT_EQ(log.Matching("WorkerDog upgrade level 15").size(), 1u);
    // The save still says 15 here, so the new dog must get its capacity from the clamped level 10,
    // not from the stored value.
    supporters->UpdateInstancesCount(1, 0, 0);
    EXPECT_EQ(supporters->dogs[0]->capacity(), WorkerDog::CapacityAt(10));
    // Clamping works at the lower end too, where -3 becomes 0. The new bad value gets its own
    // message although this kind was already named for 15.
    Save().supportersUpgrade.Set(SupporterKind::WorkerDog, -3);
    EXPECT_EQ(supporters->UpgradeLevel(SupporterKind::WorkerDog), 0);
    EXPECT_EQ(log.Matching("WorkerDog upgrade level -3").size(), 1u);
}

// What the progress display is told.
class RecordingProgressUi final : public IWorkerProgressUi {
public:
    std::vector<WalkingObject*> initialised;
    std::vector<WalkingObject*> lastLayout;
    int layouts = 0;
    void InitWorker(WalkingObject& unit) override { initialised.push_back(&unit); }
    void UpdateLayout(std::span<WalkingObject* const> units) override {
        ++layouts;
        // The pointers are copied because the span only views storage that belongs to the caller.
        lastLayout.assign(units.begin(), units.end());
    }
};

TEST_F(SupporterManagerTest, EverySupporterGetsItsMarkersAndTheDogsAndMegaphoneMenAreLaidOut) {
    RecordingProgressUi ui;
    // Set before hiring, because the markers are requested as each supporter is created: 2 + 1 + 1
    // gives the four expected calls.
    workers->progressUiManager.Set(&ui);
    supporters->UpdateInstancesCount(2, 1, 1);
    EXPECT_EQ(ui.initialised.size(), 4u) << "each one created gets its markers";
    Game::IsFullyLoading = false;
    Frames(1);
    // The baseline is read after a frame with the flag off, so the increase has to come from the
    // frame with it on.
    const int beforeLoaded = ui.layouts;
    Game::IsFullyLoading = true;
    Frames(1);
    EXPECT_GT(ui.layouts, beforeLoaded);
    const std::vector<WalkingObject*> expected{supporters->dogs[0].get(), supporters->dogs[1].get(),
                                               supporters->megaphones[0].get()};
    EXPECT_EQ(ui.lastLayout, expected) << "the dogs, then the megaphone men; no drones";
    // ui is a local object, so the link must be cleared before it goes out of scope.
    workers->progressUiManager.Reset();
}

// ---- build-progress rewards -----------------------------------------------------------------------

struct RewardCase {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int64_t code;
    // The order here is dogs, drones, megaphones, while UpdateInstancesCount takes dogs,
    // megaphones, drones.
    int dogs, drones, megaphones;
    int64_t crystals;
};

class ProgressRewardTest : public SupporterManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ProgressRewardTest, TheQuarterOfTheCurrentStationGrantsItsEntry) {
    const RewardCase& c = GetParam();
    Save().level = 1;  // station 1: entries 3, 4, 5
    // Each station owns three entries, so station 1 starts at index 3, and progress 0.5 picks its
    // second entry, index 4. No case uses code 9, so reading a neighbouring entry cannot pass for
    // the right one.
    UpgradeManager::progressReward = {9, 9, 9, 9, c.code, 9};
    const int64_t gemsBefore = Save().gem;
    supporters->AddProgReward(0.5f);
    EXPECT_EQ(supporters->Count(SupporterKind::WorkerDog), c.dogs);
    EXPECT_EQ(supporters->Count(SupporterKind::MedivacDrone), c.drones);
    EXPECT_EQ(supporters->Count(SupporterKind::MegaphoneMan), c.megaphones);
    // The grant must reach the save as well as the live list, or the supporter would be lost when
    // the saved counts are next applied.
    EXPECT_EQ(Save().supportersCount.Get(SupporterKind::WorkerDog), c.dogs);
    EXPECT_EQ(Save().gem - gemsBefore, c.crystals);
}

// Codes 1 to 3 hire one supporter each. Other codes fall through to crystals, where 5 adds five
// while 0 and -4 add nothing, so a negative entry never takes crystals away.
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
    // Station 2 starts at index 2 * 3 = 6, so progress 0.25 reads index 6, which holds 11, and
    // 0.75 reads index 8, which holds 13.
    Save().level = 2;
    UpgradeManager::progressReward = {0, 0, 0, 0, 0, 0, 11, 12, 13};
    EXPECT_EQ(SupporterManager::GetProgReward(0.25f), 11);
    EXPECT_EQ(SupporterManager::GetProgReward(0.75f), 13);
}

}  // namespace
}  // namespace Tollerby::Systems

// ---- a whole build with every kind of supporter ----------------------------------------------------

namespace Tollerby::Systems {
namespace {

// Pays every coin at once, as a coin reaching the counter does, and keeps what it paid.
class CountingHud final : public IBuildHud {
public:
    // Number of coins by amount. This separates block income from drone drops as long as the two
    // amounts differ.
    std::map<int64_t, int> coins;
    void SetBuildProgress(int32_t, int32_t) override {}
    void ShowBuildProgress(int32_t, int32_t) override {}
    void SpawnMoney(const glm::vec3&, int64_t amount) override {
        ++coins[amount];
        // Paying immediately leaves no coin under way when the build ends, so the saved money can
        // be compared with the tally.
        Manager::MoneyIncome(amount);
    }
    void SetPackageStatus(int32_t, int32_t) override {}
};

// A worker dog that notes which worker picked up each of its blocks.
class CountingDog final : public WorkerDog {
public:
    // Shared by all the counting dogs and owned by the test; while it is null, the override just
    // forwards to the base class.
    std::map<const BuildUnit*, std::vector<const Worker*>>* pickedUpBy = nullptr;
    void Unloaded(Worker& worker) override {
        // The position of a worker in registered is also the position of its block in ready. The
        // pair is looked up before the base call, which may change both lists, and a worker that
        // is not registered is passed on without a record.
        const auto it = std::find(registered.begin(), registered.end(), &worker);
        if (it != registered.end() && pickedUpBy)
            (*pickedUpBy)[ready[static_cast<size_t>(it - registered.begin())].get()].push_back(&worker);
        WorkerDog::Unloaded(worker);
    }
};

// Looks at the supporters the moment the build finishes.
class BoardingCheck final : public IBuildCycle {
public:
    SupporterManager* supporters = nullptr;
    int finished = 0;
    bool allOnBoard = false;
    // Starting at -1 keeps a count that was never taken from matching a real one.
    int dogs = -1, megaphones = -1, drones = -1;
    void BuildStarted() override {}
    void BuildDoneCallback() override {}
    void BuildFinishedCallback() override {
        ++finished;
        // Sampled inside the callback, because a later look could miss a supporter that was still
        // on its way at this moment. An empty ref counts as not on board.
        allOnBoard = true;
        for (const auto& d : supporters->dogs) allOnBoard = allOnBoard && d && d->Boarded();
        for (const auto& m : supporters->megaphones) allOnBoard = allOnBoard && m && m->Boarded();
        for (const auto& d : supporters->drones) allOnBoard = allOnBoard && d && d->Boarded();
        dogs = supporters->Count(SupporterKind::WorkerDog);
        megaphones = supporters->Count(SupporterKind::MegaphoneMan);
        drones = supporters->Count(SupporterKind::MedivacDrone);
    }
    bool IsBuildingState() const override { return true; }
};

TEST_F(SupporterManagerTest, TheLargestStationIsBuiltWithThreeDogsTwoMegaphoneMenAndTwoDrones) {
    CountingHud money;
    BoardingCheck check;
    check.supporters = supporters;
    CrewLinks::hud.Set(&money);
    CrewLinks::cycle.Set(&check);
    stations->StationTemplateNames = {"Desert05"};
    stations->zPosOffset = 2;
    stations->Spawn(0);
    stations->SpawnAsyncEnd();
    Station& s = *stations->current.get();
    ASSERT_GT(s.Count(), 3000);
    // The level has to be in the save before LoadUpgrades reads it.
    Save().inGameUpgrades.Set(InGameUpgradeKind::Package, 39);
    deposit->LoadUpgrades();
    Crew(8, 7);
    workers->SetSpeed(9.0f);
    // The speed and the looks are left at their defaults: the walk is all this dog needs.
    world.services().components().Register<CountingDog>("CountingDog");
    // Copies the normal dog template and changes just the type of its first component, which must
    // match the name registered above.
    engine::Json dogJson = supporters->dogTemplate.get()->json();
    dogJson["components"][0]["type"] = "CountingDog";
    // The template is held through a unique_ptr, so the raw pointer given to dogTemplate stays
    // valid even if the vector grows.
    templates.push_back(std::make_unique<engine::Template>("Test/CountingDog", dogJson));
    supporters->dogTemplate = {"Test/CountingDog", templates.back().get()};
    for (SupporterKind kind :
         {SupporterKind::WorkerDog, SupporterKind::MegaphoneMan, SupporterKind::MedivacDrone})
        Save().supportersCount.Set(kind, kind == SupporterKind::WorkerDog ? 3 : 2);
    // Runs after the template swap, so that the three dogs are created as CountingDog; the
    // static_cast below relies on that. They are hired before the build starts and so begin on the
    // train, which is why UnBoard follows.
    supporters->ApplySavedCounts();
    supporters->UnBoard();
    // Which worker came for each block a dog held.
    std::map<const BuildUnit*, std::vector<const Worker*>> pickedUpBy;
    // Keys only: a finished block the station removes as enclosed is freed.
    std::set<const BuildUnit*> dogBlocks;
    for (const auto& ref : supporters->dogs) static_cast<CountingDog*>(ref.get())->pickedUpBy = &pickedUpBy;
    const int64_t moneyBefore = Save().money;
    workers->StartBuild();

    int boostedFrames = 0;
    // The limit is 216000 frames, an hour at 60 frames a second, so a stuck build fails instead of
    // running forever.
    for (int frame = 0; frame < 60 * 60 * 60 && check.finished == 0; ++frame) {
        world.Frame(kFrame);
        for (const auto& ref : supporters->dogs) {
            const WorkerDog* dog = ref.get();
            // Sampled every frame because a dog's load changes during the build; the set counts a
            // block once however many frames it is held.
            for (const auto& u : dog->unready) dogBlocks.insert(u.get());
            EXPECT_FALSE(dog->localSpeedBoosted);
        }
        // Adds up over workers as well as frames: three boosted workers in one frame add three.
        for (const auto& ref : workers->workers) boostedFrames += ref->localSpeedBoosted;
    }

    ASSERT_EQ(check.finished, 1) << "the build did not finish in an hour";
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(check.allOnBoard) << "every supporter back on the train before BuildFinishedCallback";
    EXPECT_EQ(check.dogs, 3);
    EXPECT_EQ(check.megaphones, 2);
    EXPECT_EQ(check.drones, 2);

    const int32_t perBlock = BlockIncome::Built(BlockIncome::Current());
    const int32_t perDrop = MedivacDrone::AmountAt(0);
    // With equal amounts both sources would share one entry in coins, and the checks below could
    // not tell them apart.
    ASSERT_NE(perBlock, perDrop);
    EXPECT_EQ(money.coins[perBlock], s.Count()) << "every block built and paid once";
    EXPECT_GT(money.coins[perDrop], 0) << "the drones paid";
    // Also rules out coins of a third amount, since these two sources must explain the whole gain.
    // Widening to 64 bits before multiplying keeps the products from overflowing.
    EXPECT_EQ(Save().money - moneyBefore,
              int64_t{perBlock} * s.Count() + int64_t{perDrop} * money.coins[perDrop])
        << "all of it reached the counter";
    EXPECT_GT(boostedFrames, 0) << "the megaphone men boosted the builders";

    EXPECT_GT(dogBlocks.size(), 50u) << "the dogs carried a good share";
    // The vector keeps every pickup, so two workers coming for a block, or one worker coming
    // twice, would give a size of 2.
    for (const BuildUnit* unit : dogBlocks) {
        const auto it = pickedUpBy.find(unit);
        ASSERT_NE(it, pickedUpBy.end()) << "a dog's block nobody came for";
        EXPECT_EQ(it->second.size(), 1u) << "each dog block picked up by exactly one worker";
    }
    // money and check end with this scope, so the links go back to the fixture's own objects
    // first.
    CrewLinks::hud.Set(&hud);
    CrewLinks::cycle.Set(&cycle);
}

}  // namespace
}  // namespace Tollerby::Systems
