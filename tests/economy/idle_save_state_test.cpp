/*
 * Checks the pay for time away and the reminders that call the player back, with time taken from a
 * manual clock. Returning pays only within set limits and reschedules the notifications whether or
 * not anything was paid. The schedule holds one notice for the offline earnings and ten daily ones
 * at noon, whose texts rotate with the days since the first opening.
 */
#include "economy/idle_save_state.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "economy_fixture.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;
using testing::kNewYear2026;

// A text that cannot be read fails the test but does not stop it; the default date is returned and
// used.
engine::LocalDateTime At(const char* text) {
    engine::LocalDateTime dt;
    EXPECT_TRUE(engine::LocalDateTime::FromText(text, dt)) << text;
    return dt;
}

class IdleSaveStateTest : public EconomyTest {};

TEST_F(IdleSaveStateTest, UnixTimestampNowIsTheWallClockInWholeSeconds) {
    // 1999 milliseconds count as one second, as the fraction is dropped.
    clock.AdvanceMilliseconds(1999);
    EXPECT_EQ(IdleSaveState::UnixTimestampNow(), kNewYear2026 + 1);
    clock.SetUnixSeconds(int64_t{1} << 40);  // past the 32-bit range: held at its edge
    EXPECT_EQ(IdleSaveState::UnixTimestampNow(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(IdleSaveState().idleLastUpdated, std::numeric_limits<int32_t>::max());
}

// Below 900 seconds nothing is paid, and above 18000 the time is cut: two days away still give
// 18000. A clock set back by an hour counts as no time at all.
TEST_F(IdleSaveStateTest, TimeAwayIsPaidFromFifteenMinutesUpToFiveHours) {
    const struct {
        int64_t away;
        bool paid;
        int32_t seconds;
    } cases[] = {
        {899, false, 0},      {900, true, 900},         {3600, true, 3600},
        {18000, true, 18000}, {2 * 86400, true, 18000}, {-3600, false, 0},  // clock set back
    };
    for (const auto& c : cases) {
        // Drops the record of the previous row, so each row starts from a newly loaded one.
        SaveState::Transient(nullptr);
        clock.SetUnixSeconds(kNewYear2026 + c.away);
        IdleSaveState& idle = SaveState::Instance().idle;
        idle.idleLastUpdated = static_cast<int32_t>(kNewYear2026);
        // Starting from -1 shows that the result is written as 0 even when nothing is paid.
        int32_t seconds = -1;
        EXPECT_EQ(idle.UpdateIdle(seconds), c.paid) << "away " << c.away;
        EXPECT_EQ(seconds, c.seconds) << "away " << c.away;
        if (c.paid) {
            EXPECT_EQ(idle.idleLastUpdated, kNewYear2026 + c.away);
        }
        EXPECT_FALSE(notes->scheduled().empty());  // the reminders are rescheduled either way
    }
}

TEST_F(IdleSaveStateTest, FiveHoursAwayAtLevelZeroEarn15000) {
    const float rate = UpgradeManager::GetValue(UpgradeKind::OfflineEarning, 0);
    // The seconds' worth is cut to a whole number before doubling: 7500 x 2 = 15000.
    EXPECT_EQ(static_cast<int64_t>(rate * 18000.0f) * 2, 15000);
}

// After the first day, a time before noon fires today and a later one tomorrow; up to day 0 it is
// tomorrow at any hour. The index is the fire day's distance from the first day, less one, modulo
// 10: day 25 before noon gives 24 % 10 = 4. For negative days the rows fit days + 12 wrapped into
// 0 to 9, so -13 gives 9.
TEST_F(IdleSaveStateTest, FirstDailyReminderAndItsTexts) {
    const engine::LocalDateTime first = At("2026-01-01 00:00:00");
    const struct {
        const char* now;
        int days;
        const char* fire;
        int index;
    } cases[] = {
        {"2026-01-06 09:30:00", 5, "2026-01-06 12:00:00", 4},
        {"2026-01-06 11:59:59", 5, "2026-01-06 12:00:00", 4},
        {"2026-01-06 12:01:00", 5, "2026-01-07 12:00:00", 5},
        {"2026-01-01 08:00:00", 0, "2026-01-02 12:00:00", 0},
        {"2026-01-26 10:00:00", 25, "2026-01-26 12:00:00", 4},
        {"2025-12-30 15:00:00", -1, "2025-12-31 12:00:00", 1},
        {"2025-12-21 09:00:00", -10, "2025-12-22 12:00:00", 2},
        {"2025-12-20 15:00:00", -11, "2025-12-21 12:00:00", 1},
        {"2025-12-19 15:00:00", -12, "2025-12-20 12:00:00", 0},  // 12 or more days back: still inside
        {"2025-12-18 15:00:00", -13, "2025-12-19 12:00:00", 9},
        {"2025-09-22 15:00:00", -100, "2025-09-23 12:00:00", 2},
        {"2025-12-31 20:00:00", 0, "2026-01-01 12:00:00", 0},  // less than a day back counts as 0
    };
    for (const auto& c : cases) {
        const auto start = IdleSaveState::ComputeDailyStart(At(c.now), first);
        EXPECT_EQ(start.days, c.days) << c.now;
        EXPECT_EQ(start.fire.ToText(), c.fire) << c.now;
        EXPECT_EQ(start.index, c.index) << c.now;
    }
}

TEST_F(IdleSaveStateTest, TheScheduleReplacesEverythingAndSaves) {
    SaveState::Instance().firstOpenTime = "2026-01-01 07:45:00";
    clock.SetUnixSeconds(kNewYear2026 + 5 * 86400 + 9 * 3600 + 30 * 60);  // 2026-01-06 09:30, d = 5
    // Puts one channel and one notice in the recorder first. They take calls 0 and 1, so the
    // schedule's own calls begin at index 2 with the cancel, which must come before the new
    // notices or it would remove them.
    notes->RegisterChannel({"Tollerby_Daily", "Tollerby_Daily"});
    notes->Send({"Tollerby_Daily", "old", "old", At("2026-01-02 12:00:00")});

    SaveState::Instance().idle.EnqueueNotification();

    const auto& calls = notes->calls();
    ASSERT_GE(calls.size(), 15u);
    EXPECT_EQ(calls[2], "cancel");
    EXPECT_EQ(calls[3], "channel Tollerby_OfflineEarning");
    // 09:30 plus five hours, the moment when the paid time away reaches its limit.
    EXPECT_EQ(calls[4], "send Tollerby_OfflineEarning 2026-01-06 14:30:00");
    EXPECT_EQ(calls[5], "channel Tollerby_Daily");

    const auto& sent = notes->scheduled();
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[0].title, IdleSaveState::IDLE_TITLE);
    EXPECT_EQ(sent[0].text, IdleSaveState::IDLE_BODY);
    const int expected[] = {4, 5, 6, 7, 8, 9, 0, 1, 2, 3};
    engine::LocalDateTime noon = At("2026-01-06 12:00:00");
    for (int i = 0; i < 10; ++i) {
        const auto& n = sent[static_cast<size_t>(i) + 1];
        EXPECT_EQ(n.channel, "Tollerby_Daily");
        EXPECT_EQ(n.title, IdleSaveState::dailyNotificationTitles[static_cast<size_t>(expected[i])]) << i;
        EXPECT_EQ(n.text, IdleSaveState::dailyNotificationBodies[static_cast<size_t>(expected[i])]) << i;
        EXPECT_EQ(n.fireTime, noon) << i;
        // Adding to the day is enough here because the ten dates run from 6 to 15 January and
        // cross no month end.
        noon.day += 1;
    }
    for (const auto& channel : notes->channels()) {
        if (channel.id == "Tollerby_Daily" && channel.description.empty()) continue;  // the test's own
        EXPECT_EQ(channel.name, channel.id);
        EXPECT_EQ(channel.importance, engine::notify::Importance::High);
        EXPECT_EQ(channel.description, "Generic notifications");
    }
    EXPECT_TRUE(prefs->HasKey("Save"));
}

// The texts are compared byte by byte, so one that merely looks the same on screen would still
// fail.
TEST_F(IdleSaveStateTest, ReminderTextsCarryTheirEmojiExactly) {
    const std::string builder = "\xF0\x9F\x91\xB7\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F";
    EXPECT_EQ(IdleSaveState::dailyNotificationTitles[9], builder + builder + builder);
    EXPECT_EQ(IdleSaveState::dailyNotificationBodies[0],
              "Come back to build and get a prize \xF0\x9F\x8E\x81\xE2\x9D\xA4\xEF\xB8\x8F");
    EXPECT_EQ(IdleSaveState::dailyNotificationBodies[9],
              "Are you ready for the new challenges?\xF0\x9F\x9A\x82");
    EXPECT_EQ(IdleSaveState::dailyNotificationTitles[0], "Hi there!");
    EXPECT_EQ(IdleSaveState::dailyNotificationBodies[8], "Time to build!");
}

}  // namespace
}  // namespace Tollerby
