/*
 * Derives one of four looks from the interactable flag, the canvas groups above and two pointer
 * flags. Pointer handlers and SetInteractable change a flag and call Refresh, which starts a
 * transition only when the evaluated state differs. Update polls for changes made by canvas groups
 * and moves a running tint fade forward. The group lookup is cached against hierarchy stamps
 * because it is repeated each frame.
 */
#include "platform/ui/selectable.hpp"

#include <algorithm>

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

// Compares both the groups and their order with the list, walking the two side by side.
bool Selectable::SameGroupsAt(const SceneObject& o, uint32_t level) const {
    // The list is sorted by level, so this finds the first entry of this level, or of a higher one
    // if the level has none.
    auto listed = std::find_if(groupsAbove_.begin(), groupsAbove_.end(),
                               [level](const GroupAbove& g) { return g.level >= level; });
    for (const auto& c : o.components()) {
        const auto* g = ComponentCast<CanvasGroup>(c.get());
        if (!g) continue;
        if (listed == groupsAbove_.end() || listed->level != level || listed->group != g) return false;
        ++listed;
    }
    // An entry of this level left over means a group has gone. With groups listed at levels 0 and
    // 2, asking for level 1 stops at the entry of level 2, which counts as a match when the object
    // has no group.
    return listed == groupsAbove_.end() || listed->level != level;
}

const std::vector<Selectable::GroupAbove>& Selectable::GroupsAbove() const {
    const uint64_t hierarchy = world().hierarchyStamp();
    // Fast path: with an unchanged world stamp not even the parents are walked.
    if (groupsSeen_ && hierarchy == groupsHierarchy_) return groupsAbove_;
    // Each object compared is a live one (this object and its parents); a listed one is only
    // compared with them, so a group listed on an object whose stamp stayed is still there.
    bool same = groupsSeen_;
    uint32_t level = 0;
    for (const SceneObject* o = &sceneObject(); o && same; o = o->parent(), ++level) {
        // A longer line of parents or a different object at this height makes the list useless,
        // since levels are counted from this object.
        if (level == above_.size() || above_[level].object != o) {
            same = false;
        } else if (above_[level].stamp != o->subtreeChangedAt()) {
            same = SameGroupsAt(*o, level);
            above_[level].stamp = o->subtreeChangedAt();
        }
    }
    // The size check catches a line that became shorter: each remaining object matched, but old
    // entries are left beyond the top.
    if (!same || level != above_.size()) {
        groupsAbove_.clear();
        above_.clear();
        level = 0;
        for (const SceneObject* o = &sceneObject(); o; o = o->parent(), ++level) {
            above_.push_back({o, o->subtreeChangedAt()});
            for (const auto& c : o->components())
                if (const auto* g = ComponentCast<CanvasGroup>(c.get())) groupsAbove_.push_back({g, level});
        }
    }
    groupsHierarchy_ = hierarchy;
    groupsSeen_ = true;
    return groupsAbove_;
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // A group that ignores its parents' ends the look upwards after its own object.
    bool stop = false;
    uint32_t level = 0;
    for (const GroupAbove& above : GroupsAbove()) {
        // Groups on the same object are still asked after a stop. If one of two groups at level 1
        // ignores its parents, the other can still block, while those from level 2 up are not
        // consulted.
        if (stop && above.level != level) break;
        level = above.level;
        const CanvasGroup* g = above.group;
        // A disabled group neither blocks nor ends the search.
        if (!g->isActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        stop = stop || g->ignoreParentGroups;
    }
    return true;
}

// Disabled wins over the pointer flags. A press dragged off the control shows Normal, and shows
// Pressed again if the pointer comes back before release.
Selectable::SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
    const SelectionState s = Evaluate();
    if (s == state_ && !instant) return;
    // Stored even while inactive; OnEnable evaluates again and shows the result.
    state_ = s;
    if (isActiveAndEnabled()) DoStateTransition(s, instant);
}

// Shows the state without comparing it with the old one, because the look must be applied even if
// the state is the same.
void Selectable::OnEnable() {
    lastInteractable_ = IsInteractable();
    state_ = Evaluate();
    DoStateTransition(state_, true);
}

void Selectable::OnDisable() {
    // Forgotten here so that a control disabled in mid-press does not come back Pressed or
    // Highlighted.
    pointerInside_ = pointerDown_ = false;
    state_ = SelectionState::Normal;
    InstantClearState();
}

void Selectable::InstantClearState() {
    switch (transition) {
        case Transition::ColorTint:
            // White, the neutral tint, rather than colors.normalColor.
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
        // With a fade of 0.1 s, a frame of 0.02 s adds 0.2, so it takes five such frames. The zero
        // check covers a duration changed during a fade.
        tintT_ = d > 0.0f ? std::min(1.0f, tintT_ + world().time().unscaledDeltaTime / d) : 1.0f;
        if (Graphic* g = targetGraphic.get()) g->SetTint(tintFrom_ + (tintTo_ - tintFrom_) * tintT_);
    }
}

void Selectable::StartTint(glm::vec4 target, bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Starting from the tint now shown lets a new state interrupt a fade without a jump.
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
            // The multiplier scales alpha as well: at 2, an alpha of 0.5 becomes 1.
            StartTint(c * colors.colorMultiplier, instant);
            break;
        }
        case Transition::Animation:
            // `instant` has no effect in this mode; the clip is started the same way.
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
    // Only the press depends on interactability. Release, enter and exit are always recorded, so
    // the flags stay right while the control is disabled.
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
