/*
 * Plays the authored glow clip on either currency panel; a panel without a player is skipped.
 */
#include "ui/cash_panel.hpp"

#include "platform/anim/clip_player.hpp"

namespace Tollerby::Ui {

void CashPanel::MoneyGlow() {
    if (engine::anim::ClipPlayer* p = moneyPanel.get()) p->Play(moneyGlowClip);
}

void CashPanel::GemGlow() {
    if (engine::anim::ClipPlayer* p = gemPanel.get()) p->Play(gemGlowClip);
}

}  // namespace Tollerby::Ui
