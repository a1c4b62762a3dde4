#pragma once
// The timed income boost: an end time in the saved record (SaveState::rvBoostEndTime, Unix
// seconds on the wall clock), so it keeps running while the game is closed. A claim extends it
// by a step and never beyond the cap from now, both authored on the boost popup (by default
// 1,200 s and 7,200 s). While it runs, every block pays 3 instead of 2 times its income.
//
// The wall clock belongs to the player and may be set back: the time left never grows because
// of it. When the clock is found earlier than it was last seen (between runs: the record's last
// save stamp; during a run: the last read), the end moves back by as much, so what was left
// stays left. A clock set forward simply runs the boost down; nothing left is ever negative.
//
// Main thread only; every read goes through IdleSaveState::UnixTimestampNow().

#include <cstdint>

namespace Tollerby {

class SaveState;

class TimedIncomeBoost {
public:
    TimedIncomeBoost() = delete;

    // Seconds one claim adds, and the longest the boost ever runs from now, where the boost
    // popup authors none it can use.
    static constexpr int32_t kStepSeconds = 1200;
    static constexpr int32_t kCapSeconds = 7200;

    // Whole seconds left now on the current record, never negative.
    static int32_t Remaining();
    static bool Running() { return Remaining() > 0; }
    // A claim: from nothing it ends `step` from now; a boost running longer than `cap` − `step`
    // ends `cap` from now; otherwise it ends `step` later. Returns the new end. The caller saves.
    static int32_t Extend(int32_t step = kStepSeconds, int32_t cap = kCapSeconds);

    // The same arithmetic on plain numbers, for the record `end` at `now`.
    static int64_t RemainingAt(int32_t end, int32_t now);
    static int32_t ExtendedEnd(int32_t end, int32_t now, int32_t step, int32_t cap);

    // Checks a record just read from storage against the clock: an end before 1970 is treated as
    // ended (one developer line), and a clock set back since the record's last save moves the
    // end back with it.
    static void CheckLoaded(SaveState& record);
    // Holds the current record's end within `cap` from now (one developer line when it was
    // further away, which no claim can do). The HUD calls it with the popup's authored cap once
    // it is there: the record is read before the HUD loads.
    static void HoldWithin(int32_t cap);

private:
    // Moves the current record's end back when the clock went back since it was last read.
    static int32_t FollowClock(SaveState& record);
};

}  // namespace Tollerby
