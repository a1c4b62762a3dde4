/*
 * Sends the offer down the rectangle at random intervals. Timer starts each ride through Play, and
 * FloatRun moves the child one step per frame. Awake, Play, Update and the offer's listeners all
 * use Stop, which ends the ride held in `floatSequence_` and parks the child, while `timer_` runs
 * on.
 */
#include "rewards/floating_ad.hpp"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "services/ad.hpp"

namespace Tollerby::Rvs {

void FloatingAd::Awake() {
    if (Ui::ScalingRewardButton* o = offer.get()) {
        // The offer's events may fire after this component is gone, so the listeners hold a Ref
        // and test it.
        engine::Ref<FloatingAd> self(this);
        // After the offer's own action (bound when it woke): the ride is over.
        auto leave = [self] {
            if (self) self->Stop();
        };
        o->reward.AddListener(leave);
        o->timeout.AddListener(leave);
    }
    Stop();
}

void FloatingAd::Start() {
    timer_ = StartSequence(Timer());
}

void FloatingAd::Update() {
    if (!Ad::RewardedAdLoaded() && IsPlaying()) Stop();
}

engine::ui::RectTransform* FloatingAd::ownRect() const {
    return sceneObject().GetComponent<engine::ui::RectTransform>();
}

engine::Sequence FloatingAd::Timer() {
    co_await engine::WaitSeconds{startInterval.Choose(world().random())};
    for (;;) {
        Play();
        // Counted from the start of a ride, not its end: a ride longer than the wait is cut off by
        // the next Play.
        co_await engine::WaitSeconds{interval.Choose(world().random())};
    }
}

void FloatingAd::Play() {
    Stop();
    engine::ui::RectTransform* child = floats.get();
    if (!child) return;
    child->sceneObject().SetActive(true);
    if (Ui::ScalingRewardButton* o = offer.get()) o->Show();
    floatSequence_ = StartSequence(FloatRun());
}

void FloatingAd::Stop() {
    StopSequence(floatSequence_);
    engine::ui::RectTransform* child = floats.get();
    if (!child) return;
    child->sceneObject().SetActive(false);
    const engine::ui::RectTransform* own = ownRect();
    const float top = own ? own->rect().max().y : 0.0f;
    // With a centred pivot and a height of 800, `top` is 400 and the child waits at y = 800.
    child->SetAnchoredPosition({0.0f, 2.0f * top});
}

void FloatingAd::PlaceFloats(glm::vec2 local) {
    engine::ui::RectTransform* child = floats.get();
    const engine::ui::RectTransform* own = ownRect();
    if (!child || !own) return;
    const engine::ui::Rect r = own->rect();
    // Anchored positions count from the child's anchor: for y from -400 to 400 and an anchorMin.y
    // of 1, the anchor is at 400, so local 400 becomes 0.
    const glm::vec2 anchor = r.min() + r.size() * child->anchorMin();
    child->SetAnchoredPosition(local - anchor);
}

engine::Sequence FloatingAd::FloatRun() {
    const engine::ui::RectTransform* own = ownRect();
    const engine::ui::Rect r = own ? own->rect() : engine::ui::Rect{};
    const glm::vec2 from{r.center().x, r.max().y};
    const glm::vec2 to{r.center().x, r.min().y};
    // 800 units at a speed of 40 take 20 s.
    const float duration = glm::length(to - from) / speed;
    const float halfWidth = r.width * 0.5f;
    // A speed of 0 or less, or a rectangle of no height, has nowhere to go.
    for (float t = 0.0f; std::isfinite(duration) && duration >= 0.0f && t <= duration;
         t += world().time().deltaTime) {
        const glm::vec2 along = from + (to - from) * (duration > 0.0f ? t / duration : 1.0f);
        // At a width of 1000 and a cycleSize of 0.3 the sway reaches 150 units to either side.
        PlaceFloats(along + glm::vec2(std::sin(t * cycleSpeed) * cycleSize * halfWidth, 0.0f));
        co_await engine::NextFrame{};
    }
    // Down at the bottom untaken: the offer has run out.
    if (Ui::ScalingRewardButton* o = offer.get(); o && o->IsShown()) {
        // The timeout listener bound in Awake parks the child, so this path needs no Stop of its
        // own.
        o->Timeout();
        co_return;
    }
    Stop();
}

}  // namespace Tollerby::Rvs
