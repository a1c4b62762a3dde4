/*
 * Ties a highlight and the game's time scale to one attached button, from AttachTo until OnClick.
 */
#include "ui/fix_tutorial.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "ui/tutorial_attach.hpp"
#include "ui/tutorial_popup.hpp"

namespace Tollerby::Ui {

void FixTutorial::AttachTo(engine::ui::Button& button) {
    engine::Ref<FixTutorial> self(this);
    engine::Ref<engine::ui::Button> clicked(&button);
    current.Attach(button, [self, clicked] {
        FixTutorial* t = self.get();
        // A press counts only if this object still exists and the pressed button is still the
        // attached one.
        if (t && t->current.get() == clicked.get()) t->OnClick();
    });
    sceneObject().SetActive(true);
    CoverButton(sceneObject(), button.sceneObject());
    world().time().timeScale = 0.0f;
}

void FixTutorial::OnClick() {
    current.Detach();
    sceneObject().SetActive(false);
    // Restored before the follow-up shows, so a time scale set by that popup would stand.
    world().time().timeScale = 1.0f;
    if (TutorialPopup* popup = followUp.get()) popup->Show();
}

}  // namespace Tollerby::Ui
