/*
 * Turns a reward code into one visible icon, plus a count for crystals, and runs a repeating shine
 * over it. ActivateIcon is the way in: it sets the badge, then swaps icons through CheckPrevIcon
 * and HideAll. Update works on whatever `currentIcon` holds, with `timer` spacing the shines and
 * `shineTime_` following the one under way.
 */
#include "rewards/progress_reward_marker.hpp"

#include "building/supporter_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/shine_effect.hpp"
#include "platform/ui/text.hpp"
#include "ui/text_format.hpp"

namespace Tollerby::Ui {

ProgRewardKind ProgressRewardMarker::KindOf(int64_t code) {
    return Systems::SupporterManager::GetProgRewardKind(code);
}

engine::SceneObject* ProgressRewardMarker::IconOf(ProgRewardKind kind) const {
    switch (kind) {
        case ProgRewardKind::WorkerDog:
            return WorkerDogIcon.get();
        case ProgRewardKind::MoneyDrone:
            return MoneyDroneIcon.get();
        case ProgRewardKind::Megaphone:
            return MegaphoneIcon.get();
        case ProgRewardKind::Gem:
            return GemIcon.get();
    }
    return nullptr;
}

void ProgressRewardMarker::HideAll() {
    // A shine cut short leaves no band on the icon when it shows again.
    if (engine::SceneObject* shown = currentIcon.get())
        if (auto* shine = shown->GetComponent<engine::ui::ShineEffect>()) shine->effectFactor = 0.0f;
    shineTime_ = -1.0f;
    // Goes through all four, not just `currentIcon`, so an icon that was already active in the
    // scene is hidden too.
    for (const engine::Ref<engine::SceneObject>* icon :
         {&WorkerDogIcon, &MoneyDroneIcon, &MegaphoneIcon, &GemIcon})
        if (engine::SceneObject* o = icon->get(); o && o->activeSelf()) o->SetActive(false);
    currentIcon.Reset();
}

bool ProgressRewardMarker::CheckPrevIcon(ProgRewardKind kind) {
    const engine::SceneObject* shown = currentIcon.get();
    // The null test keeps a kind without an icon from matching the state where nothing is shown.
    if (shown && shown == IconOf(kind)) return true;
    HideAll();
    return false;
}

void ProgressRewardMarker::ShowGemCount(int64_t count) {
    if (engine::SceneObject* badge = gemCountBadge.get(); badge && badge->activeSelf() != (count > 0))
        badge->SetActive(count > 0);
    if (engine::ui::Text* label = gemCountText.get(); label && count > 0)
        FormatInto(label->text, gemCountFormat, {count});
}

void ProgressRewardMarker::ActivateIcon(int64_t code) {
    code_ = code;
    if (code <= 0) {
        // Nothing is paid there: no icon promises anything.
        HideAll();
        ShowGemCount(0);
        return;
    }
    const ProgRewardKind kind = KindOf(code);
    // Set before the early return below, because the count can change while the icon stays: going
    // from 5 to 20 crystals keeps GemIcon but needs a new text.
    ShowGemCount(kind == ProgRewardKind::Gem ? code : 0);
    if (CheckPrevIcon(kind)) return;
    engine::SceneObject* icon = IconOf(kind);
    // CheckPrevIcon has already hidden the old icon, so a kind without one leaves the mark empty.
    if (!icon) return;
    icon->SetActive(true);
    currentIcon.Reset(icon);
}

engine::ui::ShineEffect* ProgressRewardMarker::CurrentShine() {
    engine::SceneObject* icon = currentIcon.get();
    if (!icon) return nullptr;
    // A missing shine is remembered as well, so an icon without the effect is not searched again
    // each frame.
    if (shineOf_.get() != icon || shineLookedUpAt_ != icon->subtreeChangedAt()) {
        shineOf_.Reset(icon);
        shineLookedUpAt_ = icon->subtreeChangedAt();
        shine_.Reset(icon->GetComponent<engine::ui::ShineEffect>());
    }
    return shine_.get();
}

void ProgressRewardMarker::Update() {
    const float dt = world().time().deltaTime;
    engine::ui::ShineEffect* shine = CurrentShine();
    if (shineTime_ >= 0.0f) {
        shineTime_ += dt;
        // 0.3 s into a 0.6 s shine gives 0.5; a duration of 0 or less ends the shine at once.
        const float f = shineDuration > 0.0f ? shineTime_ / shineDuration : 1.0f;
        // Parked at 0 the band sits just before the icon, where it shows nothing.
        if (shine) shine->effectFactor = f < 1.0f ? f : 0.0f;
        if (f >= 1.0f) shineTime_ = -1.0f;
    }
    timer += dt;
    // Comes after the sweep step, so a new shine starts at 0 and first moves on the next frame. A
    // `freq` shorter than `shineDuration` restarts the sweep before it ends.
    if (timer > freq) {
        if (shine) {
            shineTime_ = 0.0f;
            shine->effectFactor = 0.0f;
        }
        timer = 0.0f;
    }
}

}  // namespace Tollerby::Ui
