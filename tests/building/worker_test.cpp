/*
 * Drives workers through a small test world, frame by frame, and checks what they do to the
 * station, the package deposit, the coins shown on the hud and their own looks. The objects come
 * from the base fixture, which these tests share. The usual path is to make a station, spawn a
 * one-worker crew, start a job or a walk and then run frames until a condition holds or a limit is
 * passed. A build job takes its block from the station and its package from the deposit, so a test
 * that expects a finished build needs stock there first.
 */
#include "building/worker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "building/build_unit.hpp"
#include "building/crew_fixture.hpp"
#include "building/crew_test_doubles.hpp"
#include "building/single_use_worker.hpp"
#include "platform/content/resources.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

// Googletest makes a new fixture object for each test, so crew and site start afresh, but static
// tables such as those of UpgradeManager are not part of that object and have to be set by whoever
// relies on them.
class WorkerTest : public CrewTest {
protected:
    // One worker of the crew, shown on the site at `at`.
    Worker& Standing(glm::vec3 at = {0, 0, -2}) {
        // The crew has to exist before W(0) can be asked for. A new crew worker counts as boarded
        // and is hidden, so it is switched on directly here, without waiting for it to get off a
        // train.
        Crew(1);
        Worker& w = W(0);
        w.sceneObject().SetActive(true);
        w.transform().SetPosition(at);
        return w;
    }

    // The piece belongs to the world, not to the test, so the returned reference ends with the
    // object when a worker cleans it away.
    TestDeco& Deco(glm::vec3 at) {
        engine::SceneObject& o = world.CreateObject("deco");
        o.transform().SetPosition(at);
        return o.AddComponent<TestDeco>();
    }

    // Counts direct children by exact name, each comparison adding 0 or 1. Effects deeper in the
    // hierarchy or already removed do not count.
    static size_t EffectsOn(const Worker& w) {
        size_t n = 0;
        const engine::SceneObject& o = w.sceneObject();
        for (size_t i = 0; i < o.childCount(); ++i) n += o.child(i)->name() == "PromotionEffect";
        return n;
    }
};

// The expected values fit craft = 0.8 + table/100 - 0.02 x tier and clean = 0.4 + table/100. Tier
// 10 at level 1 gives 0.8 + 0.20 - 0.20 = 0.8 for crafting, while cleaning stays at 0.4 + 0.10 =
// 0.5 because the tier does not enter it. Level 16 wraps to station 1 and so repeats the first
// row.
TEST_F(WorkerTest, CraftCleanAndBuildTimesFollowTierAndStation) {
    UpgradeManager::craftTimes = {0, 20, 40};
    UpgradeManager::cleanTimes = {0, 10, 30};
    struct Case {
        int32_t tier;
        int32_t level;  // station index = level modulo the 15 stations
        float craft, clean;
    } cases[] = {
        {0, 1, 1.0f, 0.5f}, {10, 1, 0.8f, 0.5f}, {0, 2, 1.2f, 0.7f}, {5, 0, 0.7f, 0.4f}, {0, 16, 1.0f, 0.5f}};
    Crew(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " level " << c.level);
        // The level is written before the tier is set, since the times are read right after
        // SetRankTier and must already reflect this row's station.
        Save().level = c.level;
        W(0).SetRankTier(c.tier);
        EXPECT_NEAR(W(0).craftTime, c.craft, 1e-5f);
        EXPECT_NEAR(W(0).cleanTime, c.clean, 1e-5f);
        // The build time is the same in all rows: neither tier nor station moves it.
        EXPECT_NEAR(W(0).buildTime, 0.8f, 1e-6f);
    }
}

// A raw tier is split by the rank count: with 3 ranks, 7 gives body 7 / 3 = 2 and rank 7 % 3 = 1,
// hence mesh2 with m21. Values past the end use the last look and negative ones the first.
TEST_F(WorkerTest, TierLooksGroupEveryRankCountLevelsAndClamp) {
    WorkerTierManager& m = *tiers;
    // The authored table is replaced so that the expected names depend on the indices alone.
    m.tiers.clear();
    for (int t = 0; t < 4; ++t) {
        WorkerTierManager::Tier tier{"mesh" + std::to_string(t), {}};
        for (int r = 0; r < 3; ++r) tier.ranks.push_back({{"m" + std::to_string(t) + std::to_string(r)}});
        m.tiers.push_back(tier);
    }
    // TierCount counts looks, not bodies: 4 bodies with 3 ranks each make 12, so the highest valid
    // raw tier is 11.
    EXPECT_EQ(m.TierCount(), 12);
    struct Case {
        int32_t raw;
        const char* mesh;
        const char* material;
    } cases[] = {{0, "mesh0", "m00"},
                 {7, "mesh2", "m21"},
                 {11, "mesh3", "m32"},
                 {20, "mesh3", "m32"},
                 {-1, "mesh0", "m00"}};
    // Capturing starts before the lookups, so the line for raw tier 20 is seen. The row for -1 is
    // clamped without adding a line of that kind.
    engine::log::Capture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const std::string* mesh = nullptr;
        const std::vector<std::string>* materials = nullptr;
        ASSERT_TRUE(m.GetRankTier(c.raw, mesh, materials));
        EXPECT_EQ(*mesh, c.mesh);
        EXPECT_EQ(materials->front(), c.material);
    }
    EXPECT_EQ(log.Matching("beyond the 12 looks").size(), 1u) << "one developer line for the clamped tier";
    const std::string* mesh = nullptr;
    const std::vector<std::string>* materials = nullptr;
    m.GetRankTier(20, mesh, materials);
    EXPECT_EQ(log.Matching("beyond the 12 looks").size(), 1u) << "not repeated for the same tier";
}

// A price list longer than the looks would sell levels that are clamped to the last look, so the
// player would pay and see no change. Adding a price therefore means adding a look too.
TEST_F(WorkerTest, AuthoredLooksCoverEveryLevelOfTheTierUpgrade) {
    // The shipped looks table against the shipped price list: one look per purchasable level.
    const engine::Json* prices = world.resources().LoadJson("Tables/Prices_WorkerTier");
    ASSERT_NE(prices, nullptr);
    EXPECT_EQ(tiers->TierCount(), static_cast<int32_t>((*prices)["values"].size()));
    EXPECT_GE(tiers->tiers.size(), 4u);
    EXPECT_GE(tiers->RankCount(), 3);
    // A single rank count serves to split the raw tier for the whole table, so a body with fewer
    // or more ranks would shift the looks that follow it.
    for (const auto& t : tiers->tiers)
        EXPECT_EQ(static_cast<int32_t>(t.ranks.size()), tiers->RankCount()) << t.mesh;
}

// An effect needs a previous tier that differs from the new one. Spawning goes from no tier to 0
// and setting 0 again changes nothing, so the first effect comes with tier 3.
TEST_F(WorkerTest, PromotionEffectOnlyWhenTheTierChanges) {
    Crew(1);
    Worker& w = W(0);
    ASSERT_EQ(w.tier, 0) << "spawned with the crew's tier";
    EXPECT_EQ(EffectsOn(w), 0u) << "the first tier ever set brings no effect";
    w.SetRankTier(0);
    EXPECT_EQ(EffectsOn(w), 0u) << "the same tier again brings none";
    w.SetRankTier(3);
    EXPECT_EQ(EffectsOn(w), 1u);
    EXPECT_EQ(w.mf->meshName, "workers/Worker_T0") << "tier 3 is still the first body (5 ranks)";
    // With 5 ranks per body, tier 3 is body 0 at rank 3, and the rank's cloth sits in material
    // slot 1.
    EXPECT_EQ(w.mr->materials.at(1), "Crew_Cloth_Red");
    w.SetRankTier(5);
    // No frame has run since tier 3 was set, so the first effect is still attached and the count
    // reaches two.
    EXPECT_EQ(EffectsOn(w), 2u);
    EXPECT_EQ(w.mf->meshName, "workers/Worker_T1");
}

TEST_F(WorkerTest, PreviewScalesTheBodyTo2Point8Units) {
    Crew(1);
    Worker& w = W(0);
    EXPECT_NEAR(w.transform().localScale().y, 2.8f, 1e-5f) << "every crew body is one unit tall";
    // Raw tier 5 resolves to body 1 with 5 ranks per body, so this is the entry the preview below
    // will read.
    tiers->tiers[1].mesh = "Block_Half";  // half a unit tall
    w.SetRankTierForPreview(5);
    EXPECT_EQ(w.mf->meshName, "Block_Half");
    EXPECT_NEAR(w.transform().localScale().x, 5.6f, 1e-4f);
    EXPECT_NEAR(w.transform().localScale().y, 5.6f, 1e-4f);
    EXPECT_EQ(EffectsOn(w), 0u) << "a preview shows no promotion";
}

// Both factors lie between 0.8 and 1.2. A speed of 10 is therefore written as 8 to 12, and after
// the first showing the worker may move at anything from 6.4 to 14.4.
TEST_F(WorkerTest, SpeedGetsOneRandomFactorWhenWrittenAndAnotherWhenFirstShown) {
    Crew(1);
    Worker& w = W(0);
    ASSERT_TRUE(w.Boarded());
    workers->SetSpeed(10.0f);
    // The written value is kept because the second factor can only be seen as a ratio to it; the
    // factor itself is random.
    const float written = w.speed;
    EXPECT_GE(written, 8.0f);
    EXPECT_LE(written, 12.0f);
    Frames(3);
    EXPECT_EQ(w.speed, written) << "no second factor while hidden";
    w.sceneObject().SetActive(true);
    Frames(1);
    const float ratio = w.speed / written;
    EXPECT_GE(ratio, 0.8f);
    EXPECT_LE(ratio, 1.2f);
    EXPECT_NE(ratio, 1.0f) << "the first showing multiplies again";
    // Hiding and showing again must leave the speed alone, or a worker's speed would drift a
    // little further with each ride.
    w.sceneObject().SetActive(false);
    w.sceneObject().SetActive(true);
    const float after = w.speed;
    Frames(2);
    EXPECT_EQ(w.speed, after) << "only the first showing";
}

// Follows one build job from start to rest: the block goes into the hands, the worker walks to the
// deposit and queues, a package releases it, the block is placed and paid for, and the worker
// rests before it is free again.
TEST_F(WorkerTest, BuildJobQueuesAtTheDepositUntilAPackageIsReleased) {
    Station& s = MakeStation({{{2, 0.5f, 2}}});
    Worker& w = Standing();
    deposit->interval = 1e9f;  // no refills: the test hands out the stock
    deposit->Count = 0;
    BuildUnit* unit = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(unit));
    w.StartBuild(*unit);
    EXPECT_TRUE(w.Working) << "set inside the starting call";
    EXPECT_EQ(unit->sceneObject().parent(), w.buildPivot.get()) << "taken into the hands, still hidden";
    EXPECT_FALSE(unit->sceneObject().activeSelf());

    ASSERT_TRUE(RunUntil([&] { return workers->IsWorkerWaitForPackage(w); }, 2000));
    const glm::vec3 stand = train->depositStand->transform().position();
    // Only the ground distance counts, so height is left out. The margin of 1.1 allows for a
    // worker that stops near the stand and not exactly on it.
    EXPECT_LT(
        glm::length(glm::vec2(w.transform().position().x - stand.x, w.transform().position().z - stand.z)),
        1.1f);
    // 300 frames are five seconds of game time, long enough to show that waiting has no timeout
    // that would let the worker go on empty-handed.
    Frames(300);
    EXPECT_TRUE(workers->IsWorkerWaitForPackage(w)) << "no package, no block";
    EXPECT_FALSE(unit->sceneObject().activeSelf());

    // One package frees one waiting worker on the next frame and is used up by it, which brings
    // the count back to 0.
    deposit->AddPackage(1);
    Frames(1);
    EXPECT_FALSE(workers->IsWorkerWaitForPackage(w));
    EXPECT_EQ(deposit->Count, 0) << "the release took the package";
    ASSERT_TRUE(RunUntil([&] { return unit->done; }, 3000));
    EXPECT_EQ(unit->sceneObject().parent(), &s.sceneObject().child(0)->transform().sceneObject())
        << "back under its own parent";
    EXPECT_NEAR(glm::length(unit->transform().position() - glm::vec3(2, 0.5f, 2)), 0.0f, 1e-4f);
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].amount, 10 * 1 * 2) << "v 10, level 0, no boost";
    // The block is done before the worker is free. Code that hands out the next job has to look at
    // Working, not at the block's done flag.
    EXPECT_TRUE(w.Working) << "resting after the build";
    ASSERT_TRUE(RunUntil([&] { return !w.Working; }, 200));
    EXPECT_FALSE(w.Boarded()) << "stays where it is, visible";
}

TEST_F(WorkerTest, LocalBoostEndsAtTheNextBuildJobOrWhenItsTimeRunsOut) {
    Station& s = MakeStation({{{2, 0.5f, 2}}, {{3, 0.5f, 2}}});
    // Ten packages cover both jobs, so neither of them waits at the deposit.
    deposit->Count = 10;
    Worker& w = Standing();
    BuildUnit* unit = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(unit));
    w.StartBuild(*unit);
    Frames(10);
    // The boost is given after the job has started, because starting a build job clears it. 1000
    // seconds outlast the job, so only the next start can end it here.
    w.LocalBoost(1000.0f);
    EXPECT_TRUE(w.localSpeedBoosted);
    Frames(1);
    EXPECT_TRUE(w.trail->emitting) << "the trail shows the boost";
    ASSERT_TRUE(RunUntil([&] { return !w.Working; }, 3000));
    EXPECT_TRUE(w.localSpeedBoosted) << "kept through the rest of the job";
    ASSERT_TRUE(s.TryGetUnreadyUnit(unit));
    w.StartBuild(*unit);
    EXPECT_FALSE(w.localSpeedBoosted) << "the next build job ends it";
    Frames(1);
    EXPECT_FALSE(w.trail->emitting);

    // Half a second is 30 frames at 60 per second. The checks stand at 29 and 31 frames, which
    // leaves one frame on either side for rounding.
    w.LocalBoost(0.5f);
    Frames(29);
    EXPECT_TRUE(w.localSpeedBoosted);
    Frames(2);
    EXPECT_FALSE(w.localSpeedBoosted) << "game time, half a second";
}

// Idle effects sleep; they wake for a boost or damage and sleep again only once what they
// emitted has faded, so nothing is cut off.
TEST_F(WorkerTest, TrailAndSmokeSleepWhileIdleAndFadeOutBeforeSleepingAgain) {
    Worker& w = Standing();
    ASSERT_TRUE(w.trail && w.smoke);
    // The effects get a couple of frames to notice that they have nothing to show.
    Frames(2);
    EXPECT_FALSE(w.trail->enabled());
    EXPECT_FALSE(w.smoke->enabled());

    w.LocalBoost(0.5f);
    // A trail needs movement to leave points. The target is 30 units off, so the worker is still
    // walking when the short boost ends.
    engine::SequenceHandle walk = w.StartSequence(w.MoveTo(nullptr, WalkTarget::At({30, 0, -2})));
    Frames(10);
    EXPECT_TRUE(w.trail->enabled());
    EXPECT_FALSE(w.trail->points().empty()) << "the moving worker leaves a trail";
    ASSERT_TRUE(RunUntil([&] { return !w.localSpeedBoosted; }, 60));
    // One more frame lets the trail react to the ended boost: emitting stops first, while the
    // component stays enabled until its last points are gone.
    Frames(1);
    EXPECT_FALSE(w.trail->emitting);
    EXPECT_TRUE(w.trail->enabled()) << "its points are still fading";
    ASSERT_TRUE(RunUntil([&] { return !w.trail->enabled(); }, 60));
    EXPECT_TRUE(w.trail->points().empty());
    // Ends the walk, so that the second half looks at damage alone.
    walk.Stop();

    w.Break(0.5f);
    Frames(10);
    EXPECT_TRUE(w.smoke->enabled());
    EXPECT_GT(w.smoke->particleCount(), 0u) << "damage smokes";
    ASSERT_TRUE(RunUntil([&] { return !w.Stopped(); }, 60));
    Frames(1);
    EXPECT_FALSE(w.smoke->emitting);
    EXPECT_TRUE(w.smoke->enabled()) << "its puffs are still rising";
    ASSERT_TRUE(RunUntil([&] { return !w.smoke->enabled(); }, 600));
    EXPECT_EQ(w.smoke->particleCount(), 0u);
}

TEST_F(WorkerTest, CleanerIsHiddenAfterwardsAndCountsAsBoarded) {
    MakeStation({{{2, 0.5f, 2}}});
    Worker& w = Standing({1, 0, 1});
    TestDeco& deco = Deco({3, 0, 4});
    // This reference turns false when the piece is destroyed. The plain `deco` must not be touched
    // after the job, as its object is gone by then.
    engine::Ref<TestDeco> alive(&deco);
    w.StartClean(deco);
    EXPECT_TRUE(w.Working);
    EXPECT_EQ(w.progress, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !w.Working; }, 2000));
    EXPECT_FALSE(alive) << "the piece is removed";
    EXPECT_TRUE(w.Boarded());
    // A worker that already counts as boarded cannot board again, although it never walked to the
    // train.
    EXPECT_FALSE(w.CanBoard());
    ASSERT_EQ(hud.coins.size(), 1u);
    // The division is done in integers before doubling: 10 / 3 = 3, then 3 x 2 = 6 coins. Doubling
    // first would also give 6, but only for these numbers.
    EXPECT_EQ(hud.coins[0].amount, (10 * 1) / 3 * 2);
}

TEST_F(WorkerTest, BlockUnderAFinishedBlockIsStillBuiltInItsPlace) {
    // Two blocks in one column: the lower is handed out first, the upper finished before it.
    Station& s = MakeStation({{{2, 0.5f, 2}}, {{2, 1.5f, 2}}});
    deposit->Count = 10;
    BuildUnit* lower = nullptr;
    ASSERT_TRUE(s.TryGetUnreadyUnit(lower));
    // The lower block is already handed out, so skipping one block finishes the upper one.
    workers->Skip(1, false, false, false);
    ASSERT_EQ(s.DoneCount(), 1);
    // The upper block's centre is at 1.5 and its top at 2. A worker or block placed by the ground
    // height found here would end up on top of the column instead of at the lower block's own
    // place.
    EXPECT_EQ(s.RaycastGround({2, 0, 2}), 2.0f);
    Worker& w = Standing();
    w.StartBuild(*lower);
    ASSERT_TRUE(RunUntil([&] { return lower->done; }, 3000));
    EXPECT_NEAR(glm::length(lower->transform().position() - glm::vec3(2, 0.5f, 2)), 0.0f, 1e-4f);
    const glm::vec3 p = w.transform().position();
    EXPECT_LT(glm::length(glm::vec2(p.x - 2, p.z - 2)), 1.1f) << "it walked to the block's place";
    EXPECT_TRUE(s.IsDone());
}

TEST_F(WorkerTest, DamageEndsEveryWalkAfterOneFrameUntilItWearsOff) {
    Worker& w = Standing();
    w.Break(5.0f);
    EXPECT_TRUE(w.Stopped());
    // The effects are updated by hand, so smoke can be checked before any frame uses up damage
    // time.
    w.UpdateOuter();
    EXPECT_TRUE(w.smoke->emitting);
    // A second walk shows that the damage stops new walks as well, not just the one it met first.
    for (int walk = 0; walk < 2; ++walk) {
        const glm::vec3 before = w.transform().position();
        engine::SequenceHandle h = w.StartSequence(w.MoveTo(nullptr, WalkTarget::At({20, 0, 20})));
        EXPECT_TRUE(h.IsRunning());
        Frames(1);
        EXPECT_FALSE(h.IsRunning()) << "abandoned after one frame";
        EXPECT_EQ(w.transform().position(), before);
    }
    // Five seconds at 60 frames each, plus two frames of margin.
    Frames(5 * 60 + 2);
    EXPECT_FALSE(w.Stopped());
    w.UpdateOuter();
    EXPECT_FALSE(w.smoke->emitting);
    engine::SequenceHandle h = w.StartSequence(w.MoveTo(nullptr, WalkTarget::At({20, 0, 20})));
    Frames(5);
    EXPECT_TRUE(h.IsRunning()) << "walks again";

    w.Break(3.0f);
    // Fixing clears the rest of the damage at once and pays 50 coins. The single coin entry also
    // shows that damage which merely wore off paid nothing.
    w.Fix();
    EXPECT_EQ(w.damage, 0.0f);
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].amount, 50);
}

TEST_F(WorkerTest, WorkerWithoutBuildPivotCarriesAtItsFeetAndSaysSo) {
    engine::log::Capture log;
    MakeStation({{{2, 0.5f, 2}}});
    engine::Json json = world.resources().LoadTemplate("Prefab/workers/Worker")->json();
    // Removes the reference from the first component of a copied template, leaving the shipped one
    // as it is.
    json["components"][0].erase("buildPivot");
    // The crew's template target is a plain pointer, so the changed template is stored in the
    // fixture to outlive the workers. It has to be in place before Crew(1) spawns from it.
    templates.push_back(std::make_unique<engine::Template>("Test/NoPivot", json));
    workers->workerTemplate.target = templates.back().get();
    Crew(1);
    EXPECT_EQ(log.Matching("no buildPivot").size(), 1u);
    deposit->Count = 5;
    Worker& w = W(0);
    BuildUnit* unit = nullptr;
    ASSERT_TRUE(workers->station()->TryGetUnreadyUnit(unit));
    w.StartBuild(*unit);
    // Without a pivot the block hangs on the worker's own object, and the job still runs to its
    // end.
    EXPECT_EQ(unit->sceneObject().parent(), &w.sceneObject());
    EXPECT_TRUE(RunUntil([&] { return unit->done; }, 3000)) << "the game goes on";
}

TEST_F(WorkerTest, SingleUseWorkerBuildsOneBlockThenLeaves) {
    Station& s = MakeStation({{{2, 0.5f, 2}}, {{3, 0.5f, 2}}});
    deposit->Count = 10;
    workers->SpawnSingleUseWorker(1);
    ASSERT_EQ(workers->workers.size(), 0u) << "not part of the crew";
    // This worker is not in the crew list, so it is looked up among the manager's child objects.
    SingleUseWorker* tap = workers->sceneObject().GetComponentInChildren<SingleUseWorker>();
    ASSERT_NE(tap, nullptr);
    engine::Ref<SingleUseWorker> alive(tap);
    EXPECT_EQ(tap->tier, -1) << "never gets a tier";
    // Since no tier is ever set, the times are not recomputed from the upgrade tables.
    EXPECT_FLOAT_EQ(tap->craftTime, 0.4f) << "the template's own times";
    ASSERT_TRUE(RunUntil([&] { return s.DoneCount() == 1; }, 3000));
    // The worker outlives its block for a while and then goes away, so `tap` may be used only
    // while `alive` holds.
    EXPECT_TRUE(alive);
    ASSERT_TRUE(RunUntil([&] { return !alive; }, 3000));
    // A second block and nine more packages were available, so it is the single use that stops the
    // work, not a lack of either.
    EXPECT_EQ(s.DoneCount(), 1);
    EXPECT_TRUE(s.HasUnreadyUnit());
}

}  // namespace
}  // namespace Tollerby::Systems

namespace Tollerby::Systems {
namespace {

TEST_F(WorkerTest, CrewTemplatesInstantiateWithoutAComplaint) {
    engine::log::Capture log;
    for (const char* path :
         {"Prefab/workers/Worker", "Prefab/workers/SingleUseWorker", "Prefab/packages/Package",
          "Prefab/workers/BuildEffect", "Prefab/workers/PromotionEffect", "Prefab/workers/Confetti",
          "Prefab/workers/SuperWorker", "Prefab/workers/UFO"}) {
        SCOPED_TRACE(path);
        const engine::Template* t = world.resources().LoadTemplate(path);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(engine::Instantiate(world, *t), nullptr);
    }
    // Creating an object is not enough to prove a template: the frames also run the components'
    // first updates, whose errors land in the same capture.
    Frames(2);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::log::Level::Error) << line.text;
    EXPECT_EQ(log.CountErrors(), 0u);
}

}  // namespace
}  // namespace Tollerby::Systems
