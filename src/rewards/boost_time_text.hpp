#pragma once
// The time left of a boost as the popup and the HUD show it: "1h 2m 5s", "2m 5s", "59s", "0s".

#include <cstdint>
#include <string>

namespace Tollerby::Rvs {

// n whole seconds (a negative count reads as 0).
std::string BoostTimeText(int64_t seconds);

}  // namespace Tollerby::Rvs
