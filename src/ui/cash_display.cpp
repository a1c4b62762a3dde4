#include "ui/cash_display.hpp"

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/text_format.hpp"

namespace Tollerby::Ui {

void CashDisplay::LateUpdate() {
    if (!Game::IsFullyLoading) return;
    if (!_text) _text.Reset(sceneObject().GetComponent<engine::ui::Text>());
    engine::ui::Text* label = _text.get();
    if (!label) return;
    const SaveState& save = SaveState::Instance();
    // Players count stations from 1: the first template is station 1, the last one N.
    const int32_t station = Game::ClampStation(Game::Station()) + 1;
    if (shown_ && save.money == shownMoney_ && save.gem == shownGem_ && station == shownStation_) return;
    shown_ = true;
    shownMoney_ = save.money;
    shownGem_ = save.gem;
    shownStation_ = station;
    FormatInto(label->text, format, {save.money, save.gem, station});
}

}  // namespace Tollerby::Ui
