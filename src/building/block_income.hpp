#pragma once
// What one block pays, in 32-bit integer arithmetic (widened when paid):
//   built by a builder      v * (2 * (L div 5) + 1) * k
//   scenery cleaned         (v * (2 * (L div 5) + 1)) div 3 * k
//   completed instantly     v * k
// with v the unit income value, L the saved level, and k = 2, or 3 while the timed income boost
// runs. A product beyond the 32-bit range is held at its largest value instead of wrapping to
// a negative payment.

#include <cstdint>

namespace Tollerby::Systems {

struct BlockIncomeInputs {
    int32_t v = 0;  // unit income value, fraction dropped
    int32_t level = 0;
    int32_t k = 2;
};

class BlockIncome {
public:
    BlockIncome() = delete;

    static int32_t LevelFactor(int32_t level);
    static int32_t Built(const BlockIncomeInputs& in);
    static int32_t Cleaned(const BlockIncomeInputs& in);
    static int32_t Skipped(const BlockIncomeInputs& in);

    // The inputs of now: the saved unit income level and level, the timed boost on the clock.
    static BlockIncomeInputs Current();
};

}  // namespace Tollerby::Systems
