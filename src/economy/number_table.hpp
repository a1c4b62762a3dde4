#pragma once
#include <cstdint>
#include <vector>

namespace Tollerby {

// An authored list of whole numbers (prices, rewards, time addends): content/Tables/<name>.json
// holds {"values": [...]}.
struct NumberTable {
    std::vector<int64_t> values;
    bool operator==(const NumberTable&) const = default;
};

}  // namespace Tollerby
