#include "ui/ui_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "ui/appear_ui.hpp"
#include "ui/canvas_safe_area.hpp"
#include "ui/cash_display.hpp"
#include "ui/cash_panel.hpp"
#include "ui/floating_ui.hpp"
#include "ui/hide_seek_button.hpp"
#include "ui/package_status.hpp"
#include "ui/pointer_button.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"
#include "ui/ui_manager.hpp"
#include "ui/upgrade_button.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby {

namespace {

// A base class's member seen as a member of the derived type the registry builds.
template <class T, class M, class B>
M T::*Inherited(M B::*member) {
    return member;
}

template <class T>
void FlightFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("dest", Inherited<T>(&Ui::FloatingUi::dest))
        .Field("speed", Inherited<T>(&Ui::FloatingUi::speed))
        .Field("friction", Inherited<T>(&Ui::FloatingUi::friction))
        .Field("threshold", Inherited<T>(&Ui::FloatingUi::threshold))
        .Field("randomForce", Inherited<T>(&Ui::FloatingUi::randomForce))
        .Field("amount", &T::amount);
}

template <class T>
void AppearFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("anim", Inherited<T>(&Ui::AppearUi::anim))
        .Field("appearClip", Inherited<T>(&Ui::AppearUi::appearClip))
        .Field("disappearClip", Inherited<T>(&Ui::AppearUi::disappearClip));
}

void RegisterManager(engine::ComponentRegistry& r) {
    r.Register<UiManager>("UiManager")
        .Field("canvas", &UiManager::canvas)
        .Field("cashPanel", &UiManager::cashPanel)
        .Field("inGame", &UiManager::inGame)
        .Field("workshopUnlock", &UiManager::workshopUnlock)
        .Field("labUnlock", &UiManager::labUnlock)
        .Field("inGameLockPageText", &UiManager::inGameLockPageText)
        .Field("lockPageText", &UiManager::lockPageText)
        .Field("lockPageFormat", &UiManager::lockPageFormat)
        .Field("stopBtn", &UiManager::stopBtn)
        .Field("packageSpawnBtn", &UiManager::packageSpawnBtn)
        .Field("changeTrainBtn", &UiManager::changeTrainBtn)
        .Field("buildProgress", &UiManager::buildProgress)
        .Field("buildProgressFill", &UiManager::buildProgressFill)
        .Field("buildProgressText", &UiManager::buildProgressText)
        .Field("buildProgressFormat", &UiManager::buildProgressFormat)
        .Field("packageStatus", &UiManager::packageStatus)
        .Field("progressRewards", &UiManager::progressRewards)
        .Field("progressRewardFadeTemplate", &UiManager::progressRewardFadeTemplate)
        .Field("floatMoneyTemplate", &UiManager::floatMoneyTemplate)
        .Field("floatMoneyRoot", &UiManager::floatMoneyRoot)
        .Field("floatMoneyDest", &UiManager::floatMoneyDest)
        .Field("floatGemTemplate", &UiManager::floatGemTemplate)
        .Field("floatGemRoot", &UiManager::floatGemRoot)
        .Field("floatGemDest", &UiManager::floatGemDest)
        .Field("worldMap", &UiManager::worldMap)
        .Field("RateUsPopup", &UiManager::RateUsPopup)
        .Field("settingPopup", &UiManager::settingPopup)
        .Field("vipCrystalBtn", &UiManager::vipCrystalBtn);
}

void RegisterHudPieces(engine::ComponentRegistry& r) {
    auto appear = r.Register<Ui::AppearUi>("AppearUi");
    AppearFields(appear);
    r.Register<Ui::Popup>("Popup");
    r.Register<Ui::PopupButton>("PopupButton")
        .Field("popup", &Ui::PopupButton::popup)
        .Field("show", &Ui::PopupButton::show);
    r.Register<Ui::CashDisplay>("CashDisplay").Field("format", &Ui::CashDisplay::format);
    r.Register<Ui::CashPanel>("CashPanel")
        .Field("moneyPanel", &Ui::CashPanel::moneyPanel)
        .Field("gemPanel", &Ui::CashPanel::gemPanel)
        .Field("moneyGlowClip", &Ui::CashPanel::moneyGlowClip)
        .Field("gemGlowClip", &Ui::CashPanel::gemGlowClip);
    r.Register<Ui::PackageStatus>("PackageStatus")
        .Field("anim", &Ui::PackageStatus::anim)
        .Field("text", &Ui::PackageStatus::text)
        .Field("format", &Ui::PackageStatus::format)
        .Field("emptyFormat", &Ui::PackageStatus::emptyFormat)
        .Field("levelUpClip", &Ui::PackageStatus::levelUpClip);
    auto money = r.Register<Ui::FloatingMoney>("FloatingMoney");
    FlightFields(money);
    auto gem = r.Register<Ui::FloatingGem>("FloatingGem");
    FlightFields(gem);
    r.Register<Ui::CanvasSafeArea>("CanvasSafeArea").Field("safeRect", &Ui::CanvasSafeArea::safeRect);
}

void RegisterWidgets(engine::ComponentRegistry& r) {
    r.Register<Ui::PointerButton>("PointerButton");
    auto hideSeek = r.Register<Ui::HideSeekButton>("HideSeekButton");
    AppearFields(hideSeek);
    hideSeek.Field("groundButton", &Ui::HideSeekButton::groundButton)
        .Field("hideTimer", &Ui::HideSeekButton::hideTimer);
}

}  // namespace

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    RegisterManager(registry);
    RegisterHudPieces(registry);
    RegisterWidgets(registry);
}

}  // namespace Tollerby
