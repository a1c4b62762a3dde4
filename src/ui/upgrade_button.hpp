#pragma once
// One buy button of the upgrade panel, as a purchase sees it: its level, its maximum (−1 for a
// locked button, so it never sells), its price and the wallet it is paid from.

#include <cstdint>

#include "platform/core/component.hpp"

namespace Tollerby::Ui {

class UpgradeButton : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Paid in money when true, in crystals when false.
    bool isGold = true;

    // ---- run-time ----------------------------------------------------------------------------
    int32_t level = 0;
    int32_t maxLevel = 0;

    int64_t Price() const { return _price; }
    void SetPrice(int64_t price) { _price = price; }

private:
    int64_t _price = 0;
};

}  // namespace Tollerby::Ui
