/*
 * Answers button state changes by playing clips on the button's own scene object. The release
 * variant plays the highlighted clip on a press and then filters transitions by the time since.
 */
#include "ui/animation_transition_button.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Ui {

void AnimationTransitionButton::DoStateTransition(SelectionState state, bool) {
    if (sceneObject().activeInHierarchy()) Trigger(TriggerFor(state));
}

void AnimationTransitionButton::InstantClearState() {
    Trigger(animationTriggers.normalTrigger);
}

void AnimationTransitionButton::Trigger(const std::string& name) {
    auto* player = sceneObject().GetComponent<engine::anim::ClipPlayer>();
    // A missing player, an empty name or an unknown clip leaves the button as it looks.
    if (player && !name.empty() && player->HasClip(name)) player->Play(name);
}

float ReleaseAnimationTransitionButton::Now() const {
    return static_cast<float>(world().time().time);
}

void ReleaseAnimationTransitionButton::Press() {
    AnimationTransitionButton::Press();
    // Despite its name, this holds the time of the last press.
    lastReleaseTime = Now();
    Trigger(animationTriggers.highlightedTrigger);
}

void ReleaseAnimationTransitionButton::DoStateTransition(SelectionState state, bool instant) {
    const float since = Now() - lastReleaseTime;
    // Drops every transition soon after a press, so the clip Press started isn't replaced at once.
    if (since < IgnoreAfterRelease) return;
    if (state == SelectionState::Highlighted) {
        if (since < IgnoreHighlightAfterRelease) return;
        // A later highlight plays the normal clip; the highlighted one is kept for presses.
        state = SelectionState::Normal;
    }
    AnimationTransitionButton::DoStateTransition(state, instant);
}

}  // namespace Tollerby::Ui
