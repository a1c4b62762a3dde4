#pragma once
// Buttons whose states are clips of the clip player on their object (Normal, Highlighted,
// Pressed and Disabled, by the button's trigger names).
//
// ReleaseAnimationTransitionButton plays its highlighted clip as the effect of a release and
// keeps it from being cut short: state changes right after a release are dropped (0.04 s), a
// change to Highlighted is dropped for 0.2 s and otherwise shown as Normal.

#include <string>

#include "platform/ui/button.hpp"

namespace Tollerby::Ui {

class AnimationTransitionButton : public engine::ui::Button {
public:
    AnimationTransitionButton() { transition = Transition::Animation; }

protected:
    void DoStateTransition(SelectionState state, bool instant) override;
    void InstantClearState() override;
    // Plays the clip of that name when the object's clip player has it.
    virtual void Trigger(const std::string& name);
};

class ReleaseAnimationTransitionButton : public AnimationTransitionButton {
public:
    static constexpr float IgnoreAfterRelease = 0.04f;
    static constexpr float IgnoreHighlightAfterRelease = 0.2f;

    // ---- run-time ----------------------------------------------------------------------------
    float lastReleaseTime = -100.0f;

protected:
    void Press() override;
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    float Now() const;
};

}  // namespace Tollerby::Ui
