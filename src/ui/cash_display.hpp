#pragma once
// A label that shows the balances and the station: its format's {0} is the money, {1} the
// crystals and {2} the station number as players count it (1 for the first station). The text
// is rewritten only when a value its format shows changed, in place, so a steady counter costs
// one compare, and a label that shows no station never looks the station up.

#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class Text;
}

namespace Tollerby::Ui {

class CashDisplay : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::string format = "{0:U}";

protected:
    void LateUpdate() override;

private:
    enum Shows : uint8_t { kMoney = 1, kGem = 2, kStation = 4 };

    engine::Ref<engine::ui::Text> _text;
    std::string readFormat_;  // the format `shows_` was read from
    uint8_t shows_ = 0;
    int64_t shownMoney_ = 0, shownGem_ = 0;
    int32_t shownStation_ = -1;
    bool shown_ = false;
};

}  // namespace Tollerby::Ui
