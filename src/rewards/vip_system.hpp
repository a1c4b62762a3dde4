#pragma once
// The permanent perks. Every player holds the top perk level, 2, for good: reward offers pay at
// once with nothing shown, offline earnings and block income are doubled, a daily gift of 1,000
// crystals waits, and no advertisement is ever shown.

#include <cstdint>

namespace Tollerby {

class VIPSystem {
public:
    VIPSystem() = delete;

    static constexpr int32_t Level() { return 2; }
    // Reward offers are granted without any video.
    static constexpr bool IsSkipRv() { return Level() > 1; }
    // Offline earnings are paid twice over.
    static constexpr bool IsOfflineDouble() { return Level() > 0; }
};

}  // namespace Tollerby
