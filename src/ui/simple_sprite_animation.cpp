/*
 * Steps an image through a list of sprites by game time, wrapping at the end.
 */
#include "ui/simple_sprite_animation.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"

namespace Tollerby::Ui {

void SimpleSpriteAnimation::Start() {
    if (engine::ui::Image* target = image.get(); target && !sprites.empty()) target->sprite = sprites[0];
    lastAnim = world().time().time;
}

void SimpleSpriteAnimation::Update() {
    engine::ui::Image* target = image.get();
    if (!target || sprites.empty()) return;
    const double now = world().time().time;
    if (now - lastAnim < interval) return;
    const int count = static_cast<int>(sprites.size());
    // Brings the index back into range if the list has become shorter.
    i %= count;
    target->sprite = sprites[static_cast<size_t>(i)];
    i = (i + 1) % count;
    // Counted from now, so a long frame advances one sprite and skips none.
    lastAnim = now;
}

}  // namespace Tollerby::Ui
