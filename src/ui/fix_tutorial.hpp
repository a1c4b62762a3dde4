#pragma once
// A highlight that stops the game until the player presses one button: attached, it covers
// the button and sets the game's time scale to 0 (the UI still answers); the press restores
// time and hides it. Used where a new player must find a new control before play goes on.
//
// Main thread only.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "ui/tutorial_attach.hpp"

namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

class TutorialPopup;

class FixTutorial : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Optional: what the new control is for, shown once the player has pressed it.
    engine::Ref<TutorialPopup> followUp;

    // ---- run-time ----------------------------------------------------------------------------
    AttachedButton current;

    void AttachTo(engine::ui::Button& button);
    void OnClick();
    bool IsAttached() const { return static_cast<bool>(current); }
};

}  // namespace Tollerby::Ui
