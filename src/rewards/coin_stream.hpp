#pragma once
// How a claimed amount is paid out as a stream of flying coins (or crystals), one per frame:
// each coin carries the amount divided by the popup's coin count, truncated to a whole number,
// at least 1 and never more than what is left, so the last coin carries the rest.
// 95 over 10 coins: ten coins of 9, then one of 5.

#include <cstdint>

namespace Tollerby::Rvs {

class CoinStream {
public:
    // A negative total pays nothing; a coin count below 1 pays everything in one coin.
    CoinStream(int64_t total, int32_t totalCoinCount);

    bool Done() const { return left_ <= 0; }
    int64_t Left() const { return left_; }
    // The next coin's value, taken from what is left; 0 once done.
    int64_t Next();

    // The value of one coin while `left` remains.
    static int64_t CoinValue(int64_t total, int32_t totalCoinCount, int64_t left);

private:
    int64_t total_;
    int64_t left_;
    int32_t count_;
};

}  // namespace Tollerby::Rvs
