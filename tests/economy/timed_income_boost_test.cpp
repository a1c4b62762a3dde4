// The timed income boost on the wall clock: its 1,200-second steps and 7,200-second cap, a
// claim with exactly nothing left, and the clock the player may set: a restart later, the clock
// set back an hour, set forward a day, and stored ends that cannot be right.

#include "economy/timed_income_boost.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

#include "economy/economy_fixture.hpp"
#include "platform/core/log.hpp"

namespace Tollerby {
namespace {

using testing::kNewYear2026;

constexpr int32_t kNow = static_cast<int32_t>(kNewYear2026);

class TimedIncomeBoostTest : public testing::EconomyTest {
protected:
    SaveState& Save() { return SaveState::Instance(); }

    // The game quits: the record is saved (stamped with now) and forgotten.
    void Quit() {
        SaveState::SaveInstance();
        SaveState::Transient(nullptr);
    }
    // The game starts again on the stored record, with the clock where it is then.
    void Restart() { (void)SaveState::Instance(); }
};

TEST_F(TimedIncomeBoostTest, ClaimsStepBy1200SecondsAndNeverPassTheCap) {
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    EXPECT_FALSE(TimedIncomeBoost::Running());
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 1200) << "none running: 1,200 s from now";
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 2400) << "claimed again at once";
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 2400);
    Save().rvBoostEndTime = kNow + 6500;
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 7200) << "6,500 s left: the cap, not 7,700";
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 7200) << "at the cap it stays there";
    Save().rvBoostEndTime = kNow + 6000;
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 7200) << "exactly cap minus step left";
}

TEST_F(TimedIncomeBoostTest, ExactlyNothingLeftAddsTheStepToTheEnd) {
    Save().rvBoostEndTime = kNow;
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    EXPECT_FALSE(TimedIncomeBoost::Running()) << "a boost ending now is over";
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 1200);
}

TEST_F(TimedIncomeBoostTest, ThePlainArithmeticHoldsAtTheEdgesOfTheRange) {
    EXPECT_EQ(TimedIncomeBoost::RemainingAt(0, kNow), 0);
    EXPECT_EQ(TimedIncomeBoost::RemainingAt(kNow - 5, kNow), 0) << "never negative";
    EXPECT_EQ(TimedIncomeBoost::ExtendedEnd(0, kNow, 1200, 7200), kNow + 1200);
    // A clock at the last second of the signed 32-bit range: the end holds there, never wraps.
    const int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(TimedIncomeBoost::ExtendedEnd(0, top - 10, 1200, 7200), top);
}

TEST_F(TimedIncomeBoostTest, ARestartTenMinutesLaterHasTenMinutesLessLeft) {
    TimedIncomeBoost::Extend();
    Quit();
    clock.AdvanceSeconds(600);
    Restart();
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 600);
    EXPECT_EQ(Save().rvBoostEndTime, kNow + 1200) << "the end itself is kept";
}

TEST_F(TimedIncomeBoostTest, AClockSetBackAnHourNeverMakesTheBoostGrow) {
    TimedIncomeBoost::Extend();
    clock.AdvanceSeconds(200);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 1000);
    // While the game runs.
    clock.AdvanceSeconds(-3600);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 1000);
    clock.AdvanceSeconds(100);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 900) << "and it keeps running down";
    // Between two runs: set back while the game was closed.
    Quit();
    clock.AdvanceSeconds(-3600);
    Restart();
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 900);
}

TEST_F(TimedIncomeBoostTest, AnEndedBoostStaysEndedWhenTheClockGoesBack) {
    TimedIncomeBoost::Extend();
    clock.AdvanceSeconds(1800);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    clock.AdvanceSeconds(-3600);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    Quit();
    clock.AdvanceSeconds(-3600);
    Restart();
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
}

TEST_F(TimedIncomeBoostTest, AClockSetForwardADayEndsTheBoostWithNothingNegative) {
    TimedIncomeBoost::Extend();
    TimedIncomeBoost::Extend();
    clock.AdvanceSeconds(86400);
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    EXPECT_FALSE(TimedIncomeBoost::Running());
    Quit();
    Restart();
    EXPECT_EQ(TimedIncomeBoost::Remaining(), 0);
    EXPECT_EQ(TimedIncomeBoost::Extend(), kNow + 86400 + 1200) << "a new claim starts from now";
}

TEST_F(TimedIncomeBoostTest, StoredEndsThatCannotBeRightAreMendedWithOneLineEach) {
    struct Case {
        const char* name;
        int32_t storedEnd;
        int32_t loadedEnd;
        const char* line;  // null: nothing said
    } cases[] = {
        {"no boost", 0, 0, nullptr},
        {"ended long ago", kNow - 5000, kNow - 5000, nullptr},
        {"at the cap", kNow + 7200, kNow + 7200, nullptr},
        // The cap is the boost popup's: the HUD holds these once it is there (below).
        {"beyond the cap: kept until the HUD holds it", kNow + 7201, kNow + 7201, nullptr},
        {"years ahead: kept until the HUD holds it", std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(), nullptr},
        {"before 1970: ended", -1, 0, "before 1970"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveState record;
        record.idle.idleLastUpdated = kNow - 60;
        record.rvBoostEndTime = c.storedEnd;
        SaveState::Save(record);
        SaveState::Transient(nullptr);
        engine::log::Capture log;
        EXPECT_EQ(Save().rvBoostEndTime, c.loadedEnd);
        EXPECT_EQ(log.Matching("saved income boost").size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(log.Matching(c.line).size(), 1u);
        }
        SaveState::Transient(nullptr);
    }
}

TEST_F(TimedIncomeBoostTest, AnEndBeyondTheCapIsHeldAtItWithOneLine) {
    struct Case {
        const char* name;
        int32_t cap;
        int32_t end;
        int32_t heldEnd;
    } cases[] = {
        {"at the cap", 7200, kNow + 7200, kNow + 7200},
        {"a second beyond", 7200, kNow + 7201, kNow + 7200},
        {"years ahead", 7200, std::numeric_limits<int32_t>::max(), kNow + 7200},
        {"within a longer authored cap", 10800, kNow + 9000, kNow + 9000},
        {"beyond a shorter authored cap", 3600, kNow + 7200, kNow + 3600},
        {"no boost", 7200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save().rvBoostEndTime = c.end;
        engine::log::Capture log;
        TimedIncomeBoost::HoldWithin(c.cap);
        EXPECT_EQ(Save().rvBoostEndTime, c.heldEnd);
        EXPECT_EQ(log.Matching("saved income boost").size(), c.heldEnd != c.end ? 1u : 0u);
        if (c.heldEnd != c.end) {
            EXPECT_EQ(log.Matching(fmt::format("beyond its {} s", c.cap)).size(), 1u);
        }
    }
}

}  // namespace
}  // namespace Tollerby
