#pragma once
// The button tutorial: the first minutes teach the three crew upgrades one after another. A
// highlight with a pointing finger sits on the button to press next (crew size, then worker
// speed, then packages); each first purchase advances the saved tutorial level (0 -> 1 -> 2 ->
// 3) and is reported to analytics. The speed and package buttons stay locked under overlays
// until their step is reached (the upgrade panel holds them back).
//
// The highlight covers the button it is attached to (it becomes the button's child) and does
// not catch the pointer, so the press goes to the button. Its click handler is taken off the
// previous button before it attaches to another, so one click never advances two steps.
//
// Main thread only.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "ui/tutorial_attach.hpp"

namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

class InGameUpgradeUi;

class ButtonTutorial : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::anim::ClipPlayer> anim;
    engine::Ref<engine::SceneObject> finger;
    engine::Ref<engine::SceneObject> outline, outlineGlow;
    std::string inGameClip, outGameClip;
    // The panel whose buttons it teaches.
    engine::Ref<InGameUpgradeUi> upgrades;

    // ---- run-time ----------------------------------------------------------------------------
    AttachedButton current;
    bool inGame = true;

    // Advances at most one step, then moves the highlight and the overlays.
    void TutorialUpdate();
    void AttachTo(engine::ui::Button& button, bool inGameButton, bool showFinger);
    // The attached button was pressed.
    void OnClick();

protected:
    void OnEnable() override;

private:
    void AttachToStep(engine::ui::Button* button, bool hideFingerUnlessInteractable);
};

}  // namespace Tollerby::Ui
