/*
 * Writes the package count into its label when it changes and restarts the level-up clip.
 */
#include "ui/package_status.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/ui/text.hpp"
#include "ui/text_format.hpp"

namespace Tollerby::Ui {

void PackageStatus::Set(int32_t current, int32_t max) {
    engine::ui::Text* label = text.get();
    // The shown counts start at -1, so a first 0 of 0 is still written.
    if (!label || (current == shownCurrent_ && max == shownMax_)) return;
    shownCurrent_ = current;
    shownMax_ = max;
    FormatInto(label->text, current == 0 ? emptyFormat : format, {current, max});
}

void PackageStatus::LevelUp() {
    if (engine::anim::ClipPlayer* player = anim.get()) {
        player->Stop();
        player->Play(levelUpClip);
    }
}

}  // namespace Tollerby::Ui
