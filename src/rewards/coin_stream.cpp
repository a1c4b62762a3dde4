#include "rewards/coin_stream.hpp"

#include <algorithm>

namespace Tollerby::Rvs {

CoinStream::CoinStream(int64_t total, int32_t totalCoinCount)
    : total_(std::max<int64_t>(total, 0)), left_(total_), count_(totalCoinCount) {}

int64_t CoinStream::CoinValue(int64_t total, int32_t totalCoinCount, int64_t left) {
    if (left <= 0) return 0;
    if (totalCoinCount < 1) return left;
    // Divided in floating point and truncated; double keeps every digit of amounts up to 2^53.
    const double share = static_cast<double>(total) / static_cast<double>(totalCoinCount);
    const double clamped = std::clamp(share, 1.0, static_cast<double>(left));
    return std::clamp<int64_t>(static_cast<int64_t>(clamped), 1, left);
}

int64_t CoinStream::Next() {
    const int64_t coin = CoinValue(total_, count_, left_);
    left_ -= coin;
    return coin;
}

}  // namespace Tollerby::Rvs
