#include "ui/cash_display.hpp"

#include <charconv>
#include <string_view>

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/text_format.hpp"

namespace Tollerby::Ui {

namespace {

// Which of the values a format's placeholders name (bit i for {i}); "{{" is a plain brace.
uint8_t PlaceholdersOf(std::string_view format) {
    uint8_t shows = 0;
    for (size_t i = format.find('{'); i != std::string_view::npos; i = format.find('{', i + 1)) {
        if (i + 1 < format.size() && format[i + 1] == '{') {
            ++i;
            continue;
        }
        unsigned n = 0;
        const auto [end, ec] = std::from_chars(format.data() + i + 1, format.data() + format.size(), n);
        if (ec == std::errc() && n < 8) shows |= uint8_t(1u << n);
    }
    return shows;
}

}  // namespace

void CashDisplay::LateUpdate() {
    if (!Game::IsFullyLoading) return;
    if (!_text) _text.Reset(sceneObject().GetComponent<engine::ui::Text>());
    engine::ui::Text* label = _text.get();
    if (!label) return;
    if (!shown_ || format != readFormat_) {
        readFormat_ = format;
        shows_ = PlaceholdersOf(format);
        shown_ = false;
    }
    const SaveState& save = SaveState::Instance();
    // A value the format does not show stays 0, so its changes rewrite nothing.
    const int64_t money = shows_ & kMoney ? save.money : 0;
    const int64_t gem = shows_ & kGem ? save.gem : 0;
    // Players count stations from 1: the first template is station 1, the last one N.
    const int32_t station = shows_ & kStation ? Game::ClampStation(Game::Station()) + 1 : 0;
    if (shown_ && money == shownMoney_ && gem == shownGem_ && station == shownStation_) return;
    shown_ = true;
    shownMoney_ = money;
    shownGem_ = gem;
    shownStation_ = station;
    FormatInto(label->text, format, {money, gem, station});
}

}  // namespace Tollerby::Ui
