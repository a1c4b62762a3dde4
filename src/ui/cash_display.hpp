#pragma once
// A label that shows the balances and the station: its format's {0} is the money, {1} the
// crystals and {2} the station number as players count it (1 for the first station). The text
// is rewritten only when one of them changed, in place, so a steady counter costs one compare.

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
    engine::Ref<engine::ui::Text> _text;
    int64_t shownMoney_ = 0, shownGem_ = 0;
    int32_t shownStation_ = -1;
    bool shown_ = false;
};

}  // namespace Tollerby::Ui
