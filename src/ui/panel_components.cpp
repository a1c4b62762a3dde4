/*
 * Ties the text keys of the upgrade panel, tab and tutorial components to their members. Most
 * types are registered in one chain; the three tab controls share their common fields through
 * TabFields. A new authored member needs its own Field call here as well as its declaration.
 */
#include "ui/panel_components.hpp"

#include <string>
#include <vector>

#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "rewards/claim_popup.hpp"
#include "ui/button_tutorial.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/level_up_button.hpp"
#include "ui/tab_control.hpp"
#include "ui/tutorial_popup.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::Ui {

namespace {

// Binds the two lists that the tab controls have in common. &TabControl::buttons is a pointer to a
// member of TabControl even when T is a derived class; naming the value type leaves the language
// free to convert it to a member of T. The word template is needed because the type of b depends
// on T.
template <class T>
void TabFields(engine::ComponentRegistry::Builder<T>& b) {
    b.template Field<std::vector<engine::Ref<engine::ui::Button>>>("buttons", &TabControl::buttons)
        .template Field<std::vector<engine::Ref<engine::SceneObject>>>("pages", &TabControl::pages);
}

}  // namespace

void RegisterPanelComponents(engine::ComponentRegistry& r) {
    r.Register<UpgradeButton>("UpgradeButton")
        .Field("button", &UpgradeButton::button)
        .Field("levelText", &UpgradeButton::levelText)
        .Field("priceTexts", &UpgradeButton::priceTexts)
        .Field("notMaxIndicators", &UpgradeButton::notMaxIndicators)
        .Field("maxIndicators", &UpgradeButton::maxIndicators)
        .Field("isGold", &UpgradeButton::isGold);

    // The panel registered here is also where LevelUpButton gets the upgrade kinds it prices,
    // through InGameKinds.
    r.Register<InGameUpgradeUi>("InGameUpgradeUi")
        .Field("workerCount", &InGameUpgradeUi::workerCount)
        .Field("buttons", &InGameUpgradeUi::buttons)
        .Field("outGameButtons", &InGameUpgradeUi::outGameButtons)
        .Field("supporterButtons", &InGameUpgradeUi::supporterButtons)
        .Field("lockedSpeed", &InGameUpgradeUi::lockedSpeed)
        .Field("lockedPackage", &InGameUpgradeUi::lockedPackage)
        .Field("lockedSpeedTxt", &InGameUpgradeUi::lockedSpeedTxt)
        .Field("lockedPackageTxt", &InGameUpgradeUi::lockedPackageTxt)
        .Field("countFormat", &InGameUpgradeUi::countFormat)
        .Field("countMaxFormat", &InGameUpgradeUi::countMaxFormat)
        .Field("tutorial", &InGameUpgradeUi::tutorial);

    // The running time of the pulse is left out because Update builds it up itself; scale and
    // speed shape the pulse and are authored.
    r.Register<LevelUpButton>("LevelUpButton")
        .Field("levelUpBtn", &LevelUpButton::levelUpBtn)
        .Field("scalePivot", &LevelUpButton::scalePivot)
        .Field("levelUpFill", &LevelUpButton::levelUpFill)
        .Field("expPanel", &LevelUpButton::expPanel)
        .Field("levelUpPanel", &LevelUpButton::levelUpPanel)
        .Field("levelUpText", &LevelUpButton::levelUpText)
        .Field("levelUpPopup", &LevelUpButton::levelUpPopup)
        .Field("scale", &LevelUpButton::scale)
        .Field("speed", &LevelUpButton::speed);

    // The builder is kept in a variable because TabFields takes it by non-const reference, which a
    // temporary could not bind to.
    auto tabs = r.Register<TabControl>("TabControl");
    TabFields(tabs);
    auto lockTabs = r.Register<LockTabControl>("LockTabControl");
    TabFields(lockTabs);
    // The same builder goes on after the shared lists, so these lock fields add to
    // LockTabControl's registration instead of starting another.
    lockTabs.Field("buttonActivateIndicators", &LockTabControl::buttonActivateIndicators)
        .Field("buttonLockIndicators", &LockTabControl::buttonLockIndicators)
        .Field("lockPage", &LockTabControl::lockPage)
        .Field("lockIndex", &LockTabControl::lockIndex);
    // This control binds nothing beyond the two shared lists.
    auto clearTabs = r.Register<TransparentButtonTabControl>("TransparentButtonTabControl");
    TabFields(clearTabs);

    r.Register<ButtonTutorial>("ButtonTutorial")
        .Field("anim", &ButtonTutorial::anim)
        .Field("finger", &ButtonTutorial::finger)
        .Field("outline", &ButtonTutorial::outline)
        .Field("outlineGlow", &ButtonTutorial::outlineGlow)
        .Field("inGameClip", &ButtonTutorial::inGameClip)
        .Field("outGameClip", &ButtonTutorial::outGameClip)
        .Field("upgrades", &ButtonTutorial::upgrades);
    // A single field, followUp, is bound here.
    r.Register<FixTutorial>("FixTutorial").Field("followUp", &FixTutorial::followUp);
    r.Register<TutorialPopup>("TutorialPopup")
        .Field("forceTime", &TutorialPopup::forceTime)
        .Field("forceIndicators", &TutorialPopup::forceIndicators)
        .Field("closeButton", &TutorialPopup::closeButton);
}

}  // namespace Tollerby::Ui
