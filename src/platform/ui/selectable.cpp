#include "platform/ui/selectable.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"

namespace engine::ui {

void Selectable::Awake() {
    lastInteractable_ = IsInteractable();
    if (!targetGraphic) targetGraphic.Reset(sceneObject().GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    Refresh(false);
}

const std::vector<Selectable::GroupAbove>& Selectable::GroupsAbove() const {
    const SceneObject* root = &sceneObject();
    while (root->parent()) root = root->parent();
    if (root == groupsRoot_ && root->subtreeChangedAt() == groupsStamp_) return groupsAbove_;
    groupsAbove_.clear();
    uint32_t level = 0;
    for (const SceneObject* o = &sceneObject(); o; o = o->parent(), ++level)
        for (const auto& c : o->components())
            if (const auto* g = ComponentCast<CanvasGroup>(c.get())) groupsAbove_.push_back({g, level});
    groupsRoot_ = root;
    groupsStamp_ = root->subtreeChangedAt();
    return groupsAbove_;
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // A group that ignores its parents' ends the look upwards after its own object.
    bool stop = false;
    uint32_t level = 0;
    for (const GroupAbove& above : GroupsAbove()) {
        if (stop && above.level != level) break;
        level = above.level;
        const CanvasGroup* g = above.group;
        if (!g->isActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        stop = stop || g->ignoreParentGroups;
    }
    return true;
}

Selectable::SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
    const SelectionState s = Evaluate();
    if (s == state_ && !instant) return;
    state_ = s;
    if (isActiveAndEnabled()) DoStateTransition(s, instant);
}

void Selectable::OnEnable() {
    lastInteractable_ = IsInteractable();
    state_ = Evaluate();
    DoStateTransition(state_, true);
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    state_ = SelectionState::Normal;
    InstantClearState();
}

void Selectable::InstantClearState() {
    switch (transition) {
        case Transition::ColorTint:
            StartTint(glm::vec4(1.0f), true);
            break;
        case Transition::Animation:
            TriggerAnimation(animationTriggers.normalTrigger);
            break;
        case Transition::None:
            break;
    }
}

void Selectable::Update() {
    // Canvas groups above may change interactability without telling us.
    const bool now = IsInteractable();
    if (now != lastInteractable_) {
        lastInteractable_ = now;
        Refresh(false);
    }
    if (tintT_ < 1.0f) {
        const float d = colors.fadeDuration;
        tintT_ = d > 0.0f ? std::min(1.0f, tintT_ + world().time().unscaledDeltaTime / d) : 1.0f;
        if (Graphic* g = targetGraphic.get()) g->SetTint(tintFrom_ + (tintTo_ - tintFrom_) * tintT_);
    }
}

void Selectable::StartTint(glm::vec4 target, bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    tintFrom_ = g->tint();
    tintTo_ = target;
    tintT_ = (instant || colors.fadeDuration <= 0.0f) ? 1.0f : 0.0f;
    if (tintT_ >= 1.0f) g->SetTint(target);
}

const std::string& Selectable::TriggerFor(SelectionState state) const {
    static const std::string kNone;
    switch (state) {
        case SelectionState::Normal:
            return animationTriggers.normalTrigger;
        case SelectionState::Highlighted:
            return animationTriggers.highlightedTrigger;
        case SelectionState::Pressed:
            return animationTriggers.pressedTrigger;
        case SelectionState::Disabled:
            return animationTriggers.disabledTrigger;
    }
    return kNone;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition) {
        case Transition::ColorTint: {
            glm::vec4 c = colors.normalColor;
            if (state == SelectionState::Highlighted)
                c = colors.highlightedColor;
            else if (state == SelectionState::Pressed)
                c = colors.pressedColor;
            else if (state == SelectionState::Disabled)
                c = colors.disabledColor;
            StartTint(c * colors.colorMultiplier, instant);
            break;
        }
        case Transition::Animation:
            TriggerAnimation(TriggerFor(state));
            break;
        case Transition::None:
            break;
    }
}

void Selectable::TriggerAnimation(const std::string& trigger) {
    if (trigger.empty()) return;
    if (anim::ClipPlayer* p = sceneObject().GetComponent<anim::ClipPlayer>(); p && p->HasClip(trigger))
        p->Play(trigger);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Refresh(false);
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    Refresh(false);
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}
void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

}  // namespace engine::ui
