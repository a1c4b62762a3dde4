#pragma once
// A game-wide boost counter. Each running boost holds a ticket; the counter's multiplier is
// 1 + the number of tickets, and tickets are removed by value so boosts may end in any order.

#include <cstdint>
#include <vector>

namespace Tollerby {

class BoostManager {
public:
    // Next ticket number; never reused.
    int32_t index = 0;
    // Tickets of the boosts now running.
    std::vector<int32_t> boosts;

    // 1 + number of running boosts: the multiplier.
    int32_t Count() const { return 1 + static_cast<int32_t>(boosts.size()); }
    // Starts a boost and returns its ticket.
    int32_t Add();
    // Ends the boost with ticket `i` (its first occurrence); nothing when absent.
    void Remove(int32_t i);
    // The multiplier of a unit with a personal boost of `localBoost` steps.
    int32_t Local(int32_t localBoost) const { return localBoost + Count(); }
};

}  // namespace Tollerby
