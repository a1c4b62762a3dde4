/*
 * Describes the HUD's component types to a component registry: for each type, the name that
 * templates use and the members they may set. RegisterHudComponents is the way in; it runs four
 * helpers, each of which registers one group. Two function templates add field sets that several
 * types share, and Inherited lets a member declared in a base class be listed for the derived
 * type. Some types are registered by name alone. No component is created here; the registry builds
 * them from these descriptions.
 */
#include "ui/ui_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/enum_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shine_effect.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/rv_boost_popup.hpp"
#include "rewards/time_attack_quest.hpp"
#include "ui/animation_transition_button.hpp"
#include "ui/appear_ui.hpp"
#include "ui/button_game_anchor.hpp"
#include "ui/button_tutorial.hpp"
#include "ui/canvas_safe_area.hpp"
#include "ui/cash_display.hpp"
#include "ui/cash_panel.hpp"
#include "ui/dynamic_canvas_scaler.hpp"
#include "ui/escape_closes_popup.hpp"
#include "ui/fix_tutorial.hpp"
#include "ui/floating_ui.hpp"
#include "ui/hide_seek_button.hpp"
#include "ui/hold_button.hpp"
#include "ui/horizontal_swipe_ui.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/info_popup.hpp"
#include "ui/interactable_buttons.hpp"
#include "ui/level_up_button.hpp"
#include "ui/package_status.hpp"
#include "ui/pointer_button.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"
#include "ui/popup_text.hpp"
#include "ui/press_ui.hpp"
#include "ui/radial_mask_rotation_sync.hpp"
#include "ui/rainbow_text.hpp"
#include "ui/rect_max_height_fitter.hpp"
#include "ui/scale_button.hpp"
#include "ui/shine_factor_sync.hpp"
#include "ui/simple_sprite_animation.hpp"
#include "ui/skewed_image.hpp"
#include "ui/tab_control.hpp"
#include "ui/timer_progress.hpp"
#include "ui/timescale_ignore_animation.hpp"
#include "ui/ui_manager.hpp"
#include "ui/upgrade_button.hpp"
#include "ui/worker_progress_ui_manager.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby {

namespace {

// A base class's member seen as a member of the derived type the registry builds.
template <class T, class M, class B>
M T::*Inherited(M B::*member) {
    // A member pointer converts from base to derived in a return statement, but not while template
    // arguments are being deduced, and naming an inherited member through the derived type still
    // gives a pointer of the base's type. Callers write only T; M and B come from the argument.
    return member;
}

// Adds the fields of a flying reward to a builder the caller holds. T has to derive from
// Ui::FloatingUi for the conversions to compile, and must have an `amount` member.
template <class T>
void FlightFields(engine::ComponentRegistry::Builder<T>& b) {
    // UiManager::Launch overwrites `dest` and `amount` on each reward it sends off, so authored
    // values for these two count only for a reward started some other way.
    b.Field("dest", Inherited<T>(&Ui::FloatingUi::dest))
        .Field("speed", Inherited<T>(&Ui::FloatingUi::speed))
        .Field("friction", Inherited<T>(&Ui::FloatingUi::friction))
        .Field("threshold", Inherited<T>(&Ui::FloatingUi::threshold))
        .Field("randomForce", Inherited<T>(&Ui::FloatingUi::randomForce))
        .Field("amount", &T::amount);
}

// Serves AppearUi itself as well as types derived from it, such as HideSeekButton. For T =
// AppearUi the conversion in Inherited changes nothing.
template <class T>
void AppearFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("anim", Inherited<T>(&Ui::AppearUi::anim))
        .Field("appearClip", Inherited<T>(&Ui::AppearUi::appearClip))
        .Field("disappearClip", Inherited<T>(&Ui::AppearUi::disappearClip));
}

// The authored names match the member names, yet the two are separate: renaming a member leaves
// templates working, while changing a string breaks the templates that use it.
// UiManager::ReportMissingFields has its own hand-written list, so a new reference the HUD needs
// must be added there as well to be warned about.
void RegisterManager(engine::ComponentRegistry& r) {
    // The order of `progressRewards` matters: entry 0 is the marker for 25%, entry 1 for 50% and
    // entry 2 for 75%. UiManager fills the two patterns itself, `lockPageFormat` with the number
    // of levels still missing and `buildProgressFormat` with the current and the full count.
    r.Register<UiManager>("UiManager")
        .Field("canvas", &UiManager::canvas)
        .Field("cashPanel", &UiManager::cashPanel)
        .Field("inGame", &UiManager::inGame)
        .Field("workshopUnlock", &UiManager::workshopUnlock)
        .Field("labUnlock", &UiManager::labUnlock)
        .Field("offlineEarnPopup", &UiManager::offlineEarnPopup)
        .Field("rvBoostPopup", &UiManager::rvBoostPopup)
        .Field("inGameUpgrades", &UiManager::inGameUpgrades)
        .Field("buildClaimPopup", &UiManager::buildClaimPopup)
        .Field("inGameUpgradeTab", &UiManager::inGameUpgradeTab)
        .Field("levelUpBtn", &UiManager::levelUpBtn)
        .Field("buttonTutorial", &UiManager::buttonTutorial)
        .Field("fixTutorial", &UiManager::fixTutorial)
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
        .Field("timeAttackQuest", &UiManager::timeAttackQuest)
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
        .Field("infoPopup", &UiManager::infoPopup)
        .Field("vipCrystalBtn", &UiManager::vipCrystalBtn);
}

void RegisterHudPieces(engine::ComponentRegistry& r) {
    // The builder gets a name so that it can be passed on by non-const reference; `money`, `gem`
    // and `hideSeek` below do the same.
    auto appear = r.Register<Ui::AppearUi>("AppearUi");
    AppearFields(appear);
    r.Register<Ui::Popup>("Popup");
    r.Register<Ui::PopupButton>("PopupButton")
        .Field("popup", &Ui::PopupButton::popup)
        .Field("show", &Ui::PopupButton::show);
    r.Register<Ui::EscapeClosesPopup>("EscapeClosesPopup");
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
    r.Register<Ui::WorkerProgressUiManager>("WorkerProgressUiManager")
        .Field("progressBarTemplate", &Ui::WorkerProgressUiManager::progressBarTemplate)
        .Field("brokenSignTemplate", &Ui::WorkerProgressUiManager::brokenSignTemplate)
        .Field("root", &Ui::WorkerProgressUiManager::root);
    // Both kinds take the same flight fields, but UiManager launches each from a template and a
    // pool of its own.
    auto money = r.Register<Ui::FloatingMoney>("FloatingMoney");
    FlightFields(money);
    auto gem = r.Register<Ui::FloatingGem>("FloatingGem");
    FlightFields(gem);
    // Only the rectangle is authored; the offset arrives at run time through the static
    // CanvasSafeArea::SetOffset.
    r.Register<Ui::CanvasSafeArea>("CanvasSafeArea").Field("safeRect", &Ui::CanvasSafeArea::safeRect);
    using Scale = Ui::DynamicCanvasScaler::CanvasScaleType;
    // "type" names the component in templates, so the scale type is authored as "scaleType".
    r.Register<Ui::DynamicCanvasScaler>("DynamicCanvasScaler")
        .Custom(
            "scaleType",
            [](Ui::DynamicCanvasScaler& d, const engine::Json& j, engine::FieldContext&, std::string& err) {
                // The table maps authored names to constants, so "Expand" stores Scale::Expand in
                // `d.type`. ReadEnum's result and error text are passed on unchanged. A new scale
                // type needs a row here before templates can use it.
                return engine::ui::ReadEnum(
                    j, d.type,
                    {{"Fixed", Scale::Fixed}, {"Expand", Scale::Expand}, {"Custom", Scale::Custom}}, err);
            })
        .Field("customCurve", &Ui::DynamicCanvasScaler::customCurve);
}

void RegisterAnimators(engine::ComponentRegistry& r) {
    // `elements` is a list of structs, read through the FieldCodec specialisation declared beside
    // TimerProgress. `startTime` is left out because it is run-time state.
    r.Register<Ui::TimerProgress>("TimerProgress")
        .Field("slider", &Ui::TimerProgress::slider)
        .Field("elements", &Ui::TimerProgress::elements)
        .Field("fillArea", &Ui::TimerProgress::fillArea)
        .Field("fillMask", &Ui::TimerProgress::fillMask)
        .Field("manualValue", &Ui::TimerProgress::manualValue)
        .Field("time", &Ui::TimerProgress::time)
        .Field("afterAppearDelay", &Ui::TimerProgress::afterAppearDelay)
        .Field("increaseDuration", &Ui::TimerProgress::increaseDuration);
    // Needs no fields: the clip it loops is the default clip of the ClipPlayer on the same object.
    r.Register<Ui::TimescaleIgnoreAnimation>("TimescaleIgnoreAnimation");
    r.Register<Ui::SimpleSpriteAnimation>("SimpleSpriteAnimation")
        .Field("sprites", &Ui::SimpleSpriteAnimation::sprites)
        .Field("interval", &Ui::SimpleSpriteAnimation::interval)
        .Field("image", &Ui::SimpleSpriteAnimation::image);
    r.Register<Ui::PopupText>("PopupText")
        .Field("text", &Ui::PopupText::text)
        .Field("duration", &Ui::PopupText::duration)
        .Field("anchoredSpeed", &Ui::PopupText::anchoredSpeed);
}

void RegisterWidgets(engine::ComponentRegistry& r) {
    r.Register<Ui::PointerButton>("PointerButton");
    // One builder takes the fields shared with AppearUi and then the button's own two.
    auto hideSeek = r.Register<Ui::HideSeekButton>("HideSeekButton");
    AppearFields(hideSeek);
    hideSeek.Field("groundButton", &Ui::HideSeekButton::groundButton)
        .Field("hideTimer", &Ui::HideSeekButton::hideTimer);
    r.Register<Ui::HoldButton>("HoldButton")
        .Field("firstInterval", &Ui::HoldButton::firstInterval)
        .Field("interval", &Ui::HoldButton::interval);
    r.Register<Ui::AnimationTransitionButton>("AnimationTransitionButton");
    r.Register<Ui::ReleaseAnimationTransitionButton>("ReleaseAnimationTransitionButton");
    r.Register<Ui::InteractableToggleButton>("InteractableToggleButton")
        .Field("enable", &Ui::InteractableToggleButton::enable)
        .Field("disable", &Ui::InteractableToggleButton::disable)
        .Field("toggleOn", &Ui::InteractableToggleButton::toggleOn);
    r.Register<Ui::InteractableTwoButton>("InteractableTwoButton")
        .Field("enable", &Ui::InteractableTwoButton::enable)
        .Field("disable", &Ui::InteractableTwoButton::disable);
    r.Register<Ui::ButtonInteractableSwitch>("ButtonInteractableSwitch")
        .Field("active", &Ui::ButtonInteractableSwitch::active)
        .Field("inactive", &Ui::ButtonInteractableSwitch::inactive);
    r.Register<Ui::ButtonGameAnchor>("ButtonGameAnchor").Field("action", &Ui::ButtonGameAnchor::action);
    // Registered names leave out the C++ namespace, so the types from Tollerby, Ui and Common
    // share one flat set of names.
    r.Register<Common::ScaleButton>("ScaleButton")
        .Field("scale", &Common::ScaleButton::scale)
        .Field("speed", &Common::ScaleButton::speed);
    r.Register<PressUI>("PressUI");
    r.Register<Ui::RadialMaskRotationSync>("RadialMaskRotationSync")
        .Field("child", &Ui::RadialMaskRotationSync::child)
        .Field("image", &Ui::RadialMaskRotationSync::image);
    r.Register<HorizontalSwipeUi>("HorizontalSwipeUi");
    r.Register<Ui::ShineFactorSync>("ShineFactorSync")
        .Field("shines", &Ui::ShineFactorSync::shines)
        .Field("curve", &Ui::ShineFactorSync::curve);
    r.Register<Common::RectMaxHeightFitter>("RectMaxHeightFitter")
        .Field("margin", &Common::RectMaxHeightFitter::margin)
        .Field("child", &Common::RectMaxHeightFitter::child);
    r.Register<RainbowText>("RainbowText").Field("speed", &RainbowText::speed);
    auto skewed = r.Register<SkewedImage>("SkewedImage");
    // `sprite` is declared in Image and `color` in Graphic, so both go through Inherited; the skew
    // values are SkewedImage's own.
    skewed.Field("skewX", &SkewedImage::skewX)
        .Field("skewY", &SkewedImage::skewY)
        .Field("sprite", Inherited<SkewedImage>(&engine::ui::Image::sprite))
        .Field("color", Inherited<SkewedImage>(&engine::ui::Graphic::color));
    auto skewedRoot = r.Register<SkewedImageRoot>("SkewedImageRoot");
    // Here all four members come from base classes. They are listed again for the root type, so a
    // field added to SkewedImage above must be added here too if roots are to accept it.
    skewedRoot.Field("skewX", Inherited<SkewedImageRoot>(&SkewedImage::skewX))
        .Field("skewY", Inherited<SkewedImageRoot>(&SkewedImage::skewY))
        .Field("sprite", Inherited<SkewedImageRoot>(&engine::ui::Image::sprite))
        .Field("color", Inherited<SkewedImageRoot>(&engine::ui::Graphic::color));
}

}  // namespace

// Has to run before templates that name these types are built. The four groups do not depend on
// each other, so their order is free.
void RegisterHudComponents(engine::ComponentRegistry& registry) {
    RegisterManager(registry);
    RegisterHudPieces(registry);
    RegisterWidgets(registry);
    RegisterAnimators(registry);
}

}  // namespace Tollerby
