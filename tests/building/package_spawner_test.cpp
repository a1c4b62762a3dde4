/*
 * Checks the package deposit: how its stock grows and is capped, how the visible pile follows the
 * stock, and how waiting workers draw from it. Tests set the package level through the save, write
 * Count directly to reach a given stock, and run frames so that the refill and the pile catch up.
 * The pile is shown only while the recorded cycle reports building.
 */
#include "building/package_spawner.hpp"

#include <gtest/gtest.h>

#include "building/crew_fixture.hpp"

namespace Tollerby::Systems {
namespace {

using namespace crew_test;

class PackageSpawnerTest : public CrewTest {
protected:
    // The level in the save has no effect on the deposit until LoadUpgrades reads it, so both
    // steps belong together.
    void Level(int32_t level) {
        Save().inGameUpgrades.Set(InGameUpgradeKind::Package, level);
        deposit->LoadUpgrades();
    }
    // Counts visible packages. Hidden ones stay in the list, so this can be less than
    // packages.size().
    size_t Shown() const {
        size_t n = 0;
        for (const auto& p : deposit->packages) n += p->activeSelf();
        return n;
    }
};

TEST_F(PackageSpawnerTest, CapacityUnitsAndCapFollowThePackageLevel) {
    struct Case {
        int32_t level;
        // The rows fit capacity = level / 3 + 1 in whole numbers, units = level + 2 and cap =
        // capacity * units + 10. Level 15 gives 6, 17 and 6 * 17 + 10 = 112.
        int32_t capacity, units, cap;
    } cases[] = {{0, 1, 2, 12}, {2, 1, 4, 14}, {3, 2, 5, 20}, {15, 6, 17, 112}};
    // The levels rise from row to row, so the pile never has to shrink here and its size can be
    // compared with the capacity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level(c.level);
        EXPECT_EQ(deposit->capacity, c.capacity);
        EXPECT_EQ(deposit->packageUnitCount, c.units);
        EXPECT_EQ(deposit->Cap(), c.cap);
        EXPECT_FLOAT_EQ(deposit->interval, 3.0f);
        EXPECT_EQ(deposit->packages.size(), static_cast<size_t>(c.capacity)) << "the pile only grows";
    }
}

TEST_F(PackageSpawnerTest, Level0RefillsTwoEveryThreeSecondsUpToTwelve) {
    Level(0);
    cycle.building = true;
    ASSERT_EQ(deposit->Count, 0);
    ASSERT_EQ(deposit->packages.size(), 1u);
    Frames(1);
    EXPECT_EQ(Shown(), 0u) << "fewer than one full package";
    // Taken after the first frame, while the stock is still 0, so that all six refills are counted
    // below.
    int32_t last = deposit->Count;
    int refills = 0;
    // Six refills take about 18 seconds; the 30 seconds leave time for a seventh to show up if the
    // cap failed.
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        if (deposit->Count != last) {
            EXPECT_EQ(deposit->Count - last, 2);
            ++refills;
            last = deposit->Count;
        }
    }
    EXPECT_EQ(refills, 6) << "2 a refill up to the cap of 12";
    EXPECT_EQ(deposit->Count, 12);
    EXPECT_EQ(deposit->packages.size(), 1u) << "at most one package object";
    EXPECT_EQ(Shown(), 1u);
    // A package holds 2 units at this level, so a stock of 1 is no whole package.
    deposit->Count = 1;
    Frames(1);
    EXPECT_EQ(Shown(), 0u) << "shown only while the stock holds a whole package";
    EXPECT_EQ(hud.packageStatus, std::make_pair(1, 12));
}

TEST_F(PackageSpawnerTest, ATapAtTheCapAddsNothingMore) {
    Level(0);
    deposit->Count = 10;
    // 10 + 5 would be 15 and is cut to the cap of 12.
    deposit->AddPackage(5);
    EXPECT_EQ(deposit->Count, 12);
    deposit->AddPackage(5);
    EXPECT_EQ(deposit->Count, 12);
}

TEST_F(PackageSpawnerTest, ATrainChangeEmptiesTheDepositAndMovesThePile) {
    Level(3);
    deposit->Count = 18;
    Frames(1);
    // The references are copied because the deposit replaces its list. A reference reads as null
    // once its object is destroyed, which is checked below.
    std::vector<engine::Ref<engine::SceneObject>> old(deposit->packages.begin(), deposit->packages.end());
    ASSERT_EQ(old.size(), 2u);

    engine::SceneObject& otherRoot = world.CreateObject("OtherTrain");
    // Inactive until its deposit anchor is set, as in MakeTrain.
    otherRoot.SetActive(false);
    Train& other = otherRoot.AddComponent<Train>();
    other.deposit.Reset(&Anchor(otherRoot, "Deposit", {10, 1, -6}));
    otherRoot.SetActive(true);
    deposit->lastSpawnTime = world.time().time;  // the refill is not due
    deposit->AttachTrain(other);
    EXPECT_EQ(deposit->Count, 0) << "emptied, and LoadUpgrades never raises it";
    EXPECT_EQ(deposit->train.get(), &other);
    EXPECT_EQ(workers->train(), &other) << "the crew follows the deposit's train";
    ASSERT_EQ(deposit->packages.size(), 2u);
    for (const auto& p : deposit->packages) EXPECT_EQ(p->parent(), other.deposit.get());
    // Destruction is deferred, so the old packages are gone only after a frame.
    Frames(1);
    for (const auto& p : old) EXPECT_FALSE(p) << "the old pile is gone";

    // Level 3 has 2 packages of 5 units, so the cap is 2 * 5 + 10 = 20.
    deposit->Count = 50;
    deposit->LoadUpgrades();
    EXPECT_EQ(deposit->Count, 20) << "a stock above the cap is clipped";
}

TEST_F(PackageSpawnerTest, SixPackagesPileInLayersOfFour) {
    deposit->packageWidth = 0.5f;
    deposit->packageHeight = 0.8f;
    deposit->yOffset = 0.1f;
    deposit->AttachTrain(*train);  // a fresh pile with these spacings
    Level(15);                     // capacity 6
    ASSERT_EQ(deposit->packages.size(), 6u);
    // Four packages fill the corners of a layer, then the next layer starts one packageHeight
    // higher. Package 5 is corner 5 % 4 = 1 of layer 5 / 4 = 1, so it lies at y 0.1 + 0.8 = 0.9.
    const glm::vec3 expected[] = {{-0.5f, 0.1f, 0.5f},  {0.5f, 0.1f, 0.5f},  {0.5f, 0.1f, -0.5f},
                                  {-0.5f, 0.1f, -0.5f}, {-0.5f, 0.9f, 0.5f}, {0.5f, 0.9f, 0.5f}};
    for (size_t i = 0; i < 6; ++i) {
        const glm::vec3 p = deposit->packages[i]->transform().localPosition();
        EXPECT_NEAR(glm::length(p - expected[i]), 0.0f, 1e-5f) << "package " << i;
        const float yaw = deposit->packages[i]->transform().localEulerAngles().y;
        // Packages are turned by 0 or 90 degrees, and the test accepts either for each one.
        EXPECT_TRUE(std::fabs(yaw) < 0.01f || std::fabs(yaw - 90.0f) < 0.01f) << yaw;
    }
}

TEST_F(PackageSpawnerTest, ThePileHidesWhileTheTrainRunsAndKeepsItsSize) {
    // An uneven scale shows that each axis is undone on its own: a package below this anchor needs
    // a local scale of 0.5, 0.25 and 2 to keep its size.
    train->deposit->transform().SetLocalScale({2, 4, 0.5f});
    Level(3);
    deposit->Count = 20;
    cycle.building = false;
    Frames(1);
    EXPECT_EQ(Shown(), 0u) << "however large the stock";
    cycle.building = true;
    Frames(1);
    EXPECT_EQ(Shown(), 2u);
    for (const auto& p : deposit->packages) {
        const glm::vec3 s = p->transform().lossyScale();
        EXPECT_NEAR(s.x, 1.0f, 1e-5f);
        EXPECT_NEAR(s.y, 1.0f, 1e-5f);
        EXPECT_NEAR(s.z, 1.0f, 1e-5f);
    }
    // Clears the link itself, which is a different case from a cycle that reports false.
    CrewLinks::cycle.Reset();
    Frames(1);
    EXPECT_EQ(Shown(), 0u) << "without a game controller the game counts as not building";
}

// The pile is redone only when something about it changed; each of these must show.
TEST_F(PackageSpawnerTest, ThePileFollowsEveryChangeBetweenQuietFrames) {
    train->deposit->transform().SetLocalScale({2, 2, 2});
    Level(3);
    deposit->Count = deposit->packageUnitCount;
    // Several frames without a change let the pile settle, so that the steps below start from a
    // pile that has nothing left to redo.
    Frames(3);
    ASSERT_EQ(deposit->packages.size(), 2u);
    ASSERT_EQ(Shown(), 1u);
    // One axis is enough here because this test only uses even scales.
    auto sizeOf = [](const engine::Ref<engine::SceneObject>& p) { return p->transform().lossyScale().x; };

    // The second package is the hidden one, since the stock holds just one whole package.
    engine::Destroy(deposit->packages[1].get());
    Frames(2);
    ASSERT_EQ(deposit->packages.size(), 2u) << "a destroyed package is made anew";
    EXPECT_EQ(Shown(), 1u) << "and hidden like the one it replaces";
    EXPECT_NEAR(sizeOf(deposit->packages[1]), 1.0f, 1e-5f);

    deposit->Count = 2 * deposit->packageUnitCount;
    Frames(1);
    EXPECT_EQ(Shown(), 2u) << "the stock refilled";
    deposit->Count = deposit->packageUnitCount;
    Frames(1);
    EXPECT_EQ(Shown(), 1u) << "builders took packages";

    train->deposit->transform().SetLocalScale({3, 3, 3});
    Frames(1);
    for (const auto& p : deposit->packages) EXPECT_NEAR(sizeOf(p), 1.0f, 1e-5f) << "the deposit was rescaled";

    cycle.building = false;
    Frames(1);
    EXPECT_EQ(Shown(), 0u);
    cycle.building = true;
    // Building is on again but the stock is empty, so now it is the stock that keeps the pile
    // hidden.
    deposit->Count = 0;
    Frames(1);
    EXPECT_EQ(Shown(), 0u);
    deposit->AddPackage(2 * deposit->packageUnitCount);
    Frames(1);
    EXPECT_EQ(Shown(), 2u) << "a tap";
}

TEST_F(PackageSpawnerTest, TheWorkerManagerReleasesOneWaiterPerPackage) {
    Crew(3);
    // Puts the next refill out of reach, so that the stock changes only through the test and the
    // waiting workers.
    deposit->interval = 1e9f;
    // Each released worker costs one unit, so two units serve the first two and leave the third
    // waiting.
    deposit->Count = 2;
    for (size_t i = 0; i < 3; ++i) workers->AddWorkerWaitForPackage(W(i));
    Frames(1);
    EXPECT_FALSE(workers->IsWorkerWaitForPackage(W(0)));
    EXPECT_FALSE(workers->IsWorkerWaitForPackage(W(1)));
    EXPECT_TRUE(workers->IsWorkerWaitForPackage(W(2))) << "first come, first served";
    EXPECT_EQ(deposit->Count, 0);
    deposit->AddPackage(1);
    Frames(1);
    EXPECT_FALSE(workers->IsWorkerWaitForPackage(W(2)));
}

}  // namespace
}  // namespace Tollerby::Systems
