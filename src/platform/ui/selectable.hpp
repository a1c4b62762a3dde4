#pragma once
// Base of the interactive controls (buttons, sliders): the interactable flag and the look of
// the four states, either a colour tint faded on a target graphic or a named clip played on
// the object's clip player (the animation mode).

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine::ui {

class CanvasGroup;
class Graphic;

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // real seconds
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, Animation = 2 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    ColorBlock colors;
    AnimationTriggers animationTriggers;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // The flag, and every canvas group above allowing interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return state_; }
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows a state; `instant` skips the colour fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Returns to the normal look at once (on disable).
    virtual void InstantClearState();
    // Plays the clip of that name on this object's clip player, when it has one.
    virtual void TriggerAnimation(const std::string& trigger);
    const std::string& TriggerFor(SelectionState state) const;

private:
    SelectionState Evaluate() const;
    void Refresh(bool instant);
    void StartTint(glm::vec4 target, bool instant);

    // The canvas groups on this object and above, nearest first, each with how many objects up it
    // sits. Asked every frame by every control: while the world's hierarchy stamp stays nothing
    // was placed, taken out or added anywhere, and otherwise the line of objects up to the top is
    // followed and compared with last time's; a group comes or goes only on an object whose own
    // stamp moved, and only those objects' components are looked at again.
    struct GroupAbove {
        const CanvasGroup* group;
        uint32_t level;
    };
    struct Above {
        const SceneObject* object;
        uint64_t stamp;
    };
    const std::vector<GroupAbove>& GroupsAbove() const;
    // Whether the groups on `o`, `level` objects up, are those listed for that level.
    bool SameGroupsAt(const SceneObject& o, uint32_t level) const;
    mutable std::vector<GroupAbove> groupsAbove_;
    mutable std::vector<Above> above_;  // this object and those above it, as of the last look
    mutable uint64_t groupsHierarchy_ = 0;
    mutable bool groupsSeen_ = false;

    bool interactable_ = true;
    bool pointerInside_ = false, pointerDown_ = false;
    bool lastInteractable_ = true;
    SelectionState state_ = SelectionState::Normal;
    glm::vec4 tintFrom_{1.0f}, tintTo_{1.0f};
    float tintT_ = 1.0f;
};

}  // namespace engine::ui
