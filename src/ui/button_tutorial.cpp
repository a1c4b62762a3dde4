/*
 * Drives the tutorial from the saved state: each TutorialUpdate compares the purchases with the
 * saved level, sets the overlays and then puts the highlight on the button of that level. AttachTo
 * does the placing and ties the click to `current`, which OnClick releases again. The level itself
 * moves on by purchases, not by clicks, so a press that buys nothing leaves the step where it is.
 */
#include "ui/button_tutorial.hpp"

#include "economy/kinds.hpp"
#include "economy/save_state.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "services/events.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/tutorial_attach.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::Ui {

namespace {

engine::ui::Button* ButtonOf(const InGameUpgradeUi* panel, InGameUpgradeKind kind) {
    UpgradeButton* b = panel ? panel->ButtonOf(kind) : nullptr;
    return b ? b->button.get() : nullptr;
}

bool Interactable(const engine::ui::Button* b) {
    return b && b->interactable();
}

// Hidden once the button it covers opens; shown while `shown`; otherwise left as it was.
void UpdateOverlay(engine::SceneObject* overlay, bool shown, const engine::ui::Button* button) {
    if (!overlay) return;
    if (shown)
        overlay->SetActive(true);
    else if (Interactable(button))
        overlay->SetActive(false);
}

}  // namespace

void ButtonTutorial::TutorialUpdate() {
    SaveState& save = SaveState::Instance();
    const InGameUpgradeUi* panel = upgrades.get();

    // One step at most: a record saved further along catches up one refresh at a time.
    const int32_t before = save.tutorialLevel;
    // Each branch tests the level as it was on entry. With all three upgrades owned at level 0,
    // three calls give 1, 2 and 3, and each step is reported once.
    if (before == 0 && save.inGameUpgrades.Get(InGameUpgradeKind::WorkerCount) > 0)
        save.tutorialLevel = 1;
    else if (before == 1 && save.inGameUpgrades.Get(InGameUpgradeKind::WorkerSpeed) > 0)
        save.tutorialLevel = 2;
    else if (before == 2 && save.inGameUpgrades.Get(InGameUpgradeKind::Package) > 0)
        save.tutorialLevel = 3;
    if (save.tutorialLevel != before) Events::TutorialComplete(save.tutorialLevel);

    const int32_t level = save.tutorialLevel;
    engine::ui::Button* speed = ButtonOf(panel, InGameUpgradeKind::WorkerSpeed);
    engine::ui::Button* package = ButtonOf(panel, InGameUpgradeKind::Package);
    if (panel) {
        // The speed overlay is forced on at level 0, the package overlay at levels 0 and 1. After
        // that an overlay stays until its button is interactable, so reaching the step alone does
        // not remove it.
        UpdateOverlay(panel->lockedSpeed.get(), level == 0, speed);
        UpdateOverlay(panel->lockedPackage.get(), level < 2, package);
    }

    switch (level) {
        case 0:
            AttachToStep(ButtonOf(panel, InGameUpgradeKind::WorkerCount), false);
            break;
        case 1:
            AttachToStep(speed, true);
            break;
        case 2:
            AttachToStep(package, true);
            break;
        // All steps are done: the highlight switches its own object off.
        case 3:
            sceneObject().SetActive(false);
            break;
        default:
            break;
    }
}

void ButtonTutorial::AttachToStep(engine::ui::Button* button, bool hideFingerUnlessInteractable) {
    if (!button) return;
    // The finger depends on the save's `level`, a different field from `tutorialLevel`.
    AttachTo(*button, true, SaveState::Instance().level == 0);
    // Has to follow AttachTo, which sets the finger by its own argument and would show it again.
    if (hideFingerUnlessInteractable && !button->interactable() && finger) finger->SetActive(false);
}

void ButtonTutorial::AttachTo(engine::ui::Button& button, bool inGameButton, bool showFinger) {
    engine::Ref<ButtonTutorial> self(this);
    engine::Ref<engine::ui::Button> clicked(&button);
    // A click handler that ran first may have moved the highlight on already (a purchase
    // refreshes the panel): then this click is not the new button's.
    current.Attach(button, [self, clicked] {
        ButtonTutorial* t = self.get();
        if (t && t->current.get() == clicked.get()) t->OnClick();
    });
    sceneObject().SetActive(true);
    CoverButton(sceneObject(), button.sceneObject());
    inGame = inGameButton;
    if (finger) finger->SetActive(showFinger);
    // The outlines mark a button that can be pressed now; they are judged only here, so a later
    // change shows at the next attach.
    const bool open = button.interactable();
    if (outline) outline->SetActive(open);
    if (outlineGlow) outlineGlow->SetActive(open);
}

void ButtonTutorial::OnClick() {
    current.Detach();
}

void ButtonTutorial::OnEnable() {
    if (engine::anim::ClipPlayer* player = anim.get()) player->PlayQueued(inGame ? inGameClip : outGameClip);
}

}  // namespace Tollerby::Ui
