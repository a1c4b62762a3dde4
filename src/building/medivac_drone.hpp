#pragma once
// The medic drone flies about the crew like a megaphone man and, every `interval` seconds while
// it is out, drops a flying coin of money where it is: amount = u x u x 1000 + 100 for the drone
// upgrade level u, credited when the coin reaches the counter. Main thread only.

#include <cstdint>

#include "building/megaphone_man.hpp"

namespace Tollerby::Systems {

class MedivacDrone : public MegaphoneMan {
public:
    int32_t amount() const { return AmountAt(UpgradeLevel(SupporterKind::MedivacDrone)); }
    // In 32 bits; a level past the tables is clamped before it gets here, so it never overflows.
    static int32_t AmountAt(int32_t level);

    void Buff() override;
    // Twice the seconds the drone's sound returns.
    float PlayMoveSound() override;
};

}  // namespace Tollerby::Systems
