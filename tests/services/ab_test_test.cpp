/*
 * Checks typed reads of remote settings through ABTest's static functions, with recording services
 * and with the default desktop set. A read needs no Initialize() beforehand: the first one hands
 * the defaults to the current service set, and a newly installed set receives them again. Entries
 * in rec.remoteValues play the part of fetched values that override those defaults.
 */
#include "services/ab_test.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine_services.hpp"
#include "services/hub_fixture.hpp"

namespace {
struct ABTestFixture : testing_support::HubFixture {};
}  // namespace

TEST_F(ABTestFixture, TheIntervalReadsNinetyBeforeAnyFetch) {
    EXPECT_FLOAT_EQ(ABTest::GetFloat(ABTest::TIME_INTERSTITIAL_INTERVAL), 90.0f);
    EXPECT_EQ(ABTest::GetInt("time_interstitial_interval"), 90);
    EXPECT_TRUE(ABTest::initialized());
}

TEST(ABTestDefaultServices, TheIntervalReadsNinetyWithTheDesktopServicesToo) {
    engine::World world;  // its services start with the in-memory desktop set
    EXPECT_DOUBLE_EQ(ABTest::GetDouble("time_interstitial_interval"), 90.0);
}

TEST_F(ABTestFixture, DefaultsAreHandedOverOnceForEachServiceSet) {
    ABTest::Initialize();
    ABTest::GetBool("x");
    ABTest::Initialize();
    EXPECT_EQ(rec.Calls("remoteConfig.SetDefaults").size(), 1u);
    testing_support::RecordingServices other;
    // Another set knows nothing of the defaults given to the first, so initialized() turns false
    // and the next read hands them over before answering 90.
    world.services().InstallServices(other.set);
    EXPECT_FALSE(ABTest::initialized());
    EXPECT_EQ(ABTest::GetInt(ABTest::TIME_INTERSTITIAL_INTERVAL), 90);
    EXPECT_EQ(other.Calls("remoteConfig.SetDefaults").size(), 1u);
}

TEST_F(ABTestFixture, TypedReadsAskTheServiceAnewEachTime) {
    rec.remoteValues["time_interstitial_interval"] = 120;
    EXPECT_EQ(ABTest::GetInt("time_interstitial_interval"), 120);
    rec.remoteValues["time_interstitial_interval"] = 45.5;
    EXPECT_DOUBLE_EQ(ABTest::GetDouble("time_interstitial_interval"), 45.5);
    EXPECT_FLOAT_EQ(ABTest::GetFloat("time_interstitial_interval"), 45.5f);
    rec.remoteValues["big"] = 5'000'000'000LL;
    // 5,000,000,000 - 4,294,967,296 = 705,032,704: the value wraps and is not clamped.
    EXPECT_EQ(ABTest::GetInt("big"), 705'032'704) << "the 64-bit value cut to its low 32 bits";
    rec.remoteValues["on"] = true;
    EXPECT_TRUE(ABTest::GetBool("on"));
    EXPECT_FALSE(ABTest::GetBool("missing"));
}
