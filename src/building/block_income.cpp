/*
 * Computes block payments from a snapshot: Current reads the saved levels and the boost once, and
 * the payment functions depend on nothing else.
 */
#include "building/block_income.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/save_state.hpp"
#include "economy/timed_income_boost.hpp"
#include "economy/upgrade_manager.hpp"

namespace Tollerby::Systems {

namespace {

int32_t Hold32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Mul32(int32_t a, int32_t b) {
    return Hold32(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

}  // namespace

// Integer division makes this a staircase: levels 0 to 4 give 1, level 5 gives 3, level 12 gives
// 5.
int32_t BlockIncome::LevelFactor(int32_t level) {
    return Hold32(2 * static_cast<int64_t>(level / 5) + 1);
}

int32_t BlockIncome::Built(const BlockIncomeInputs& in) {
    return Mul32(Mul32(in.v, LevelFactor(in.level)), in.k);
}

// The division comes before k, so its fraction is lost first: v 5 at level 0 with k 2 gives 5 / 3
// = 1, then 2, where dividing last would give 3.
int32_t BlockIncome::Cleaned(const BlockIncomeInputs& in) {
    return Mul32(Mul32(in.v, LevelFactor(in.level)) / 3, in.k);
}

int32_t BlockIncome::Skipped(const BlockIncomeInputs& in) {
    return Mul32(in.v, in.k);
}

BlockIncomeInputs BlockIncome::Current() {
    const SaveState& save = SaveState::Instance();
    BlockIncomeInputs in;
    // NaN has to be ruled out before the integer cast, which is undefined for it; NaN and
    // infinities become 0.
    const float value =
        UpgradeManager::GetValue(UpgradeKind::UnitIncome, save.upgrades.Get(UpgradeKind::UnitIncome));
    // Dropping the fraction; a value outside the 32-bit range is held at its ends.
    in.v = std::isfinite(value) ? Hold32(static_cast<int64_t>(std::clamp(value, -2.0e9f, 2.0e9f))) : 0;
    in.level = save.level;
    in.k = TimedIncomeBoost::Running() ? 3 : 2;
    return in;
}

}  // namespace Tollerby::Systems
