/*
 * Compares the boost's time left with `open` each frame and acts only when the two disagree, so
 * the clip and the label update run once per change.
 */
#include "rewards/rv_boost_display.hpp"

#include "economy/timed_income_boost.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/text.hpp"
#include "rewards/boost_time_text.hpp"
#include "rewards/vip_boost_display.hpp"

namespace Tollerby::Rvs::Ui {

void RvBoostDisplay::Awake() {
    open = false;
    // Flat until the appear clip plays. If a boost is already running, the first Update finds
    // `open` false and opens the timer.
    if (engine::SceneObject* h = holder.get()) h->transform().SetLocalScale({1.0f, 0.0f, 0.0f});
}

void RvBoostDisplay::Update() {
    const int32_t remaining = TimedIncomeBoost::Remaining();
    UpdateTimeText(remaining);
    if ((remaining > 0) == open) return;
    open = remaining > 0;
    if (engine::anim::ClipPlayer* player = anim.get()) player->Play(open ? appearClip : disappearClip);
    if (VIPBoostDisplay* label = boostDisplay.get()) label->UpdateStatus();
}

void RvBoostDisplay::UpdateTimeText(int32_t seconds) {
    engine::ui::Text* text = timeText.get();
    // The time left changes once a second; the frames between write the same text.
    if (!text || (text == shownIn_ && seconds == shownSeconds_)) return;
    text->SetText(BoostTimeText(seconds));
    // The label is remembered with the seconds, so a replaced label is written even when the time
    // is unchanged.
    shownIn_ = text;
    shownSeconds_ = seconds;
}

}  // namespace Tollerby::Rvs::Ui
