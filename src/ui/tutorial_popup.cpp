/*
 * Show opens the popup locked and starts a timed sequence; when the wait ends, the popup becomes
 * closeable and its indicators appear. Hide, which the close button also calls, obeys that flag.
 */
#include "ui/tutorial_popup.hpp"

#include "platform/ui/button.hpp"

namespace Tollerby::Ui {

void TutorialPopup::Awake() {
    if (engine::ui::Button* b = closeButton.get()) {
        engine::Ref<TutorialPopup> self(this);
        b->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    }
}

void TutorialPopup::Show() {
    sceneObject().SetActive(true);
    closeable = false;
    SetForceIndicatorsVisible(false);
    // A wait left over from an earlier Show would otherwise unlock this one too soon.
    StopAllSequences();
    forceSequence = StartSequence(ForceReading(forceTime));
}

void TutorialPopup::Hide() {
    if (closeable) sceneObject().SetActive(false);
}

void TutorialPopup::SetForceIndicatorsVisible(bool visible) {
    for (const auto& o : forceIndicators)
        if (o) o->SetActive(visible);
}

engine::Sequence TutorialPopup::ForceReading(float seconds) {
    // Real seconds: the popup may be read while the game stands still.
    co_await engine::WaitRealSeconds{seconds};
    closeable = true;
    SetForceIndicatorsVisible(true);
}

}  // namespace Tollerby::Ui
