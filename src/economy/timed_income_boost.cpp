/*
 * Keeps a timed income boost as one absolute end second in the saved record and works out the time
 * left from the wall clock. Remaining, Extend and HoldWithin first go through FollowClock, which
 * moves the end back when the clock has gone backwards, so the time left doesn't grow. CheckLoaded
 * does this for a loaded record, comparing with its last idle time. Nothing here writes the record
 * to storage.
 */
#include "economy/timed_income_boost.hpp"

#include <algorithm>
#include <limits>

#include "economy/idle_save_state.hpp"
#include "economy/save_state.hpp"
#include "game/game_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

namespace {

int32_t Hold32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The end that keeps `end`'s time left as it was at `before`, now that the clock reads `now`
// (earlier than `before`). An end already past at `before` stays past.
int32_t EndAfterSetBack(int32_t end, int32_t before, int32_t now) {
    const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(end) - before);
    // An ended boost must not revive: end 500, before 900, now 400 gives 400, not 500.
    if (left == 0) return std::min(end, now);
    // For example, end 1000, before 900 and now 400 leave 100 seconds, so the new end is 500.
    return Hold32(static_cast<int64_t>(now) + left);
}

}  // namespace

int64_t TimedIncomeBoost::RemainingAt(int32_t end, int32_t now) {
    return std::max<int64_t>(0, static_cast<int64_t>(end) - now);
}

int32_t TimedIncomeBoost::ExtendedEnd(int32_t end, int32_t now, int32_t step, int32_t cap) {
    // In 64 bits: an end near either edge of the range must not wrap the difference.
    const int64_t remaining = static_cast<int64_t>(end) - now;
    if (remaining < 0) return Hold32(static_cast<int64_t>(now) + step);
    // With now 1000, step 600 and cap 1000, an end of 1300 becomes 1900, but 1500 has over 400
    // left and becomes 2000.
    if (remaining > static_cast<int64_t>(cap) - step) return Hold32(static_cast<int64_t>(now) + cap);
    return Hold32(static_cast<int64_t>(end) + step);
}

int32_t TimedIncomeBoost::FollowClock(SaveState& record) {
    const int32_t now = IdleSaveState::UnixTimestampNow();
    int32_t& seen = GameState::Current().timedBoostClockSeen;
    // Zero means no reading yet, so there is nothing to compare with.
    if (seen != 0 && now < seen) record.rvBoostEndTime = EndAfterSetBack(record.rvBoostEndTime, seen, now);
    seen = now;
    return now;
}

int32_t TimedIncomeBoost::Remaining() {
    SaveState& record = SaveState::Instance();
    const int32_t now = FollowClock(record);
    return static_cast<int32_t>(RemainingAt(record.rvBoostEndTime, now));
}

int32_t TimedIncomeBoost::Extend(int32_t step, int32_t cap) {
    SaveState& record = SaveState::Instance();
    const int32_t now = FollowClock(record);
    record.rvBoostEndTime = ExtendedEnd(record.rvBoostEndTime, now, step, cap);
    return record.rvBoostEndTime;
}

void TimedIncomeBoost::CheckLoaded(SaveState& record) {
    const int32_t now = IdleSaveState::UnixTimestampNow();
    int32_t& end = record.rvBoostEndTime;
    if (end < 0) {
        engine::log::Warn("the saved income boost ends before 1970 ({}); it is treated as ended", end);
        end = 0;
    }
    const int32_t lastRun = record.idle.idleLastUpdated;
    if (end > 0 && lastRun > now) end = EndAfterSetBack(end, lastRun, now);
    // A record can be checked without a world, and then there is no game state to hold the
    // reading.
    if (engine::World::Current()) GameState::Current().timedBoostClockSeen = now;
}

void TimedIncomeBoost::HoldWithin(int32_t cap) {
    SaveState& record = SaveState::Instance();
    const int32_t now = FollowClock(record);
    int32_t& end = record.rvBoostEndTime;
    if (static_cast<int64_t>(end) - now <= cap) return;
    engine::log::Warn("the saved income boost ends {} s from now, beyond its {} s; it ends {} s from now",
                      static_cast<int64_t>(end) - now, cap, cap);
    end = Hold32(static_cast<int64_t>(now) + cap);
}

}  // namespace Tollerby
