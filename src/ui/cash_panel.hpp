#pragma once
// The glow of the two currency panels, for authored bindings (a counter that just received).

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::anim {
class ClipPlayer;
}

namespace Tollerby::Ui {

class CashPanel : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::anim::ClipPlayer> moneyPanel;
    engine::Ref<engine::anim::ClipPlayer> gemPanel;
    std::string moneyGlowClip = "PanelGlow";
    std::string gemGlowClip = "PanelGlow";

    void MoneyGlow();
    void GemGlow();
};

}  // namespace Tollerby::Ui
