/*
 * Checks the small keyed tables of the saved game: reading a missing key gives the type's default
 * and stores nothing, while a written key keeps its first place until it is removed.
 */
#include "economy/level_dictionaries.hpp"

#include <gtest/gtest.h>

namespace Tollerby {
namespace {

TEST(LevelDictionaries, AbsentKeysReadAsDefaultWithoutBeingAdded) {
    UpgradeDictionary levels;
    TutorialDictionary flags;
    EXPECT_EQ(levels[UpgradeKind::WorkerTier], 0);
    EXPECT_FALSE(flags[TutorialKind::Fix]);
    EXPECT_EQ(levels.Count(), 0u);
    EXPECT_EQ(flags.Count(), 0u);
    EXPECT_FALSE(levels.ContainsKey(UpgradeKind::WorkerTier));
}

TEST(LevelDictionaries, WritesAddOrReplaceAndKeepFirstWriteOrder) {
    SupporterCountDictionary counts;
    counts.Set(SupporterKind::MedivacDrone, 2);
    counts.Set(SupporterKind::MegaphoneMan, 1);
    // Replaces 2 by 5 in place, so there are still two keys and their order is unchanged.
    counts.Set(SupporterKind::MedivacDrone, 5);
    EXPECT_EQ(counts[SupporterKind::MedivacDrone], 5);
    EXPECT_EQ(counts.Count(), 2u);
    const std::vector<SupporterKind> order = {SupporterKind::MedivacDrone, SupporterKind::MegaphoneMan};
    EXPECT_EQ(counts.Keys(), order);
    EXPECT_TRUE(counts.Remove(SupporterKind::MedivacDrone));
    EXPECT_FALSE(counts.Remove(SupporterKind::MedivacDrone));
    EXPECT_EQ(counts[SupporterKind::MedivacDrone], 0);
}

}  // namespace
}  // namespace Tollerby
