#include "ui/tutorial_popup.hpp"

namespace Tollerby::Ui {

void TutorialPopup::Show() {
    sceneObject().SetActive(true);
    closeable = false;
    SetForceIndicatorsVisible(false);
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
