/*
 * Splits a count into hours, minutes and seconds without leading zero units: 125 gives "2m 5s",
 * 7200 gives "2h 0m 0s".
 */
#include "rewards/boost_time_text.hpp"

#include <fmt/format.h>

namespace Tollerby::Rvs {

std::string BoostTimeText(int64_t seconds) {
    const int64_t n = seconds < 0 ? 0 : seconds;
    if (n >= 3600) return fmt::format("{0}h {1}m {2}s", n / 3600, (n % 3600) / 60, n % 60);
    if (n % 3600 >= 60) return fmt::format("{0}m {1}s", (n % 3600) / 60, n % 60);
    return fmt::format("{0}s", n % 60);
}

}  // namespace Tollerby::Rvs
