/*
 * Tells the component registry which reward components exist and binds their authored fields to
 * string keys. RegisterRewardsComponents is the one entry point and hands the offers and the boost
 * displays to two helpers. Fields that several types inherit are bound by the templates
 * ClaimFields and BoostFields, which run once for each concrete type. The compiler checks the
 * member pointers but not the strings, so a misspelled key still builds.
 */
#include "rewards/rewards_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/bonus_money_assign.hpp"
#include "rewards/boost_assign.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/floating_ad.hpp"
#include "rewards/progress_reward_marker.hpp"
#include "rewards/rv_boost_display.hpp"
#include "rewards/rv_boost_popup.hpp"
#include "rewards/rv_manager.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "rewards/time_attack_quest.hpp"
#include "rewards/time_attack_quest_marker.hpp"
#include "rewards/vip_boost_display.hpp"
#include "rewards/vip_ticket_display.hpp"

namespace Tollerby {

namespace {

using Ui::ClaimPopup;

// Binds the authored fields of ClaimPopup for T, which is ClaimPopup itself or a class derived
// from it. A new authored field of the base belongs here, so that all three popups get it. The
// run-time members `reward` and `claimed` are left out on purpose: Show and the claim set them,
// not the authored data.
template <class T>
void ClaimFields(engine::ComponentRegistry::Builder<T>& b) {
    // The field type is written out because the pointers are to members of ClaimPopup, while the
    // builder is for T. Such a pointer converts to a member pointer of a derived class, but
    // template deduction alone does not make that conversion. The word `template` is required
    // because the type of `b` depends on T.
    b.template Field<engine::Ref<engine::ui::Button>>("claimButton", &ClaimPopup::claimButton)
        .template Field<engine::Ref<engine::ui::Button>>("adClaimButton", &ClaimPopup::adClaimButton)
        .template Field<engine::Ref<engine::ui::Text>>("amountText", &ClaimPopup::amountText)
        .template Field<int32_t>("adMultiplier", &ClaimPopup::adMultiplier)
        .template Field<std::string>("adRewardPlacement", &ClaimPopup::adRewardPlacement)
        .template Field<std::string>("eventPlacement", &ClaimPopup::eventPlacement)
        .template Field<float>("afterLastCoinDuration", &ClaimPopup::afterLastCoinDuration)
        .template Field<float>("textScale", &ClaimPopup::textScale)
        .template Field<float>("textScaleDuration", &ClaimPopup::textScaleDuration)
        .template Field<engine::Ref<engine::SceneObject>>("goldSrc", &ClaimPopup::goldSrc)
        .template Field<engine::Ref<engine::SceneObject>>("goldDest", &ClaimPopup::goldDest)
        .template Field<engine::Ref<engine::SceneObject>>("goldRoot", &ClaimPopup::goldRoot)
        .template Field<int32_t>("totalCoinCount", &ClaimPopup::totalCoinCount);
}

// The same scheme for the two boost offers: T derives from BoostAssign, whose `reward` and
// `duration` are bound here once for both.
template <class T>
void BoostFields(engine::ComponentRegistry::Builder<T>& b) {
    b.template Field<engine::Ref<Rvs::Ui::ScalingRewardButton>>("reward", &Rvs::BoostAssign::reward)
        .template Field<float>("duration", &Rvs::BoostAssign::duration);
}

// Registers the offer button, the manager and the components that react to an offer or carry one.
void RegisterOffers(engine::ComponentRegistry& r) {
    using Rvs::Ui::ScalingRewardButton;
    r.Register<ScalingRewardButton>("ScalingRewardButton")
        .Field("button", &ScalingRewardButton::button)
        .Field("progressFill", &ScalingRewardButton::progressFill)
        .Field("scalePivot", &ScalingRewardButton::scalePivot)
        .Field("scale", &ScalingRewardButton::scale)
        .Field("speed", &ScalingRewardButton::speed)
        .Field("appearDuration", &ScalingRewardButton::appearDuration)
        .Field("adPlacement", &ScalingRewardButton::adPlacement)
        .Field("eventPlacement", &ScalingRewardButton::eventPlacement)
        .Field("runIndicator", &ScalingRewardButton::runIndicator)
        .Field("runProgressBar", &ScalingRewardButton::runProgressBar);
    r.Register<RvManager>("RvManager")
        .Field("rvs", &RvManager::rvs)
        .Field("minInterval", &RvManager::minInterval)
        .Field("superWorkerRv", &RvManager::superWorkerRv)
        .Field("ufoRv", &RvManager::ufoRv);
    // The builder gets a name because BoostFields takes it by non-const reference, which a
    // temporary cannot bind to.
    auto income = r.Register<Rvs::IncomeBoostAssign>("IncomeBoostAssign");
    BoostFields(income);
    auto speed = r.Register<Rvs::SpeedBoostAssign>("SpeedBoostAssign");
    BoostFields(speed);
    // This type binds its own `reward` here rather than through BoostFields, and has no `duration`
    // key.
    r.Register<Rvs::BonusMoneyAssign>("BonusMoneyAssign")
        .Field("reward", &Rvs::BonusMoneyAssign::reward)
        .Field("blocks", &Rvs::BonusMoneyAssign::blocks)
        .Field("coinCount", &Rvs::BonusMoneyAssign::coinCount);
    // `startInterval` and `interval` are Range values, not single numbers, so the registry has to
    // be able to read that type. The two sequence handles are run-time state and stay unbound.
    r.Register<Rvs::FloatingAd>("FloatingAd")
        .Field("floats", &Rvs::FloatingAd::floats)
        .Field("offer", &Rvs::FloatingAd::offer)
        .Field("speed", &Rvs::FloatingAd::speed)
        .Field("cycleSpeed", &Rvs::FloatingAd::cycleSpeed)
        .Field("cycleSize", &Rvs::FloatingAd::cycleSize)
        .Field("startInterval", &Rvs::FloatingAd::startInterval)
        .Field("interval", &Rvs::FloatingAd::interval);
}

// Registers the components that show boosts and tickets, all from Rvs::Ui; the using directive
// stays inside this function, so it does not mix those names with Tollerby::Ui elsewhere.
void RegisterBoostDisplays(engine::ComponentRegistry& r) {
    using namespace Rvs::Ui;
    r.Register<RvBoostPopup>("RvBoostPopup")
        .Field("button", &RvBoostPopup::button)
        .Field("timeSlider", &RvBoostPopup::timeSlider)
        .Field("timeText", &RvBoostPopup::timeText)
        .Field("activeColor", &RvBoostPopup::activeColor)
        .Field("inactiveColor", &RvBoostPopup::inactiveColor)
        .Field("increaseAmount", &RvBoostPopup::increaseAmount)
        .Field("maxAmount", &RvBoostPopup::maxAmount)
        .Field("adPlacement", &RvBoostPopup::adPlacement);
    // `open` is not bound: Awake resets it and Update derives it from the time left.
    r.Register<RvBoostDisplay>("RvBoostDisplay")
        .Field("timeText", &RvBoostDisplay::timeText)
        .Field("holder", &RvBoostDisplay::holder)
        .Field("boostDisplay", &RvBoostDisplay::boostDisplay)
        .Field("anim", &RvBoostDisplay::anim)
        .Field("appearClip", &RvBoostDisplay::appearClip)
        .Field("disappearClip", &RvBoostDisplay::disappearClip);
    r.Register<VIPBoostDisplay>("VIPBoostDisplay")
        .Field("boostText", &VIPBoostDisplay::boostText)
        .Field("normObj", &VIPBoostDisplay::normObj)
        .Field("vipObj", &VIPBoostDisplay::vipObj)
        .Field("types", &VIPBoostDisplay::types);
    r.Register<VIPTicketDisplay>("VIPTicketDisplay")
        .Field("normObj", &VIPTicketDisplay::normObj)
        .Field("vipObj", &VIPTicketDisplay::vipObj)
        // Authored as "vipTarget": a component's "type" key names its kind.
        .Field("vipTarget", &VIPTicketDisplay::type);
}

}  // namespace

// Each type is registered under its own name, and a derived popup repeats the base's fields
// through ClaimFields. Another popup derived from ClaimPopup needs both steps too.
void RegisterRewardsComponents(engine::ComponentRegistry& r) {
    auto claim = r.Register<Ui::ClaimPopup>("ClaimPopup");
    ClaimFields(claim);
    auto level = r.Register<Ui::LevelClaimPopup>("LevelClaimPopup");
    ClaimFields(level);
    // The builder is kept after the shared fields so that the members only BuildClaimPopup has can
    // be added to the same registration. `glowAmount` and `displayingAmount` change at run time
    // and are left out.
    auto build = r.Register<Ui::BuildClaimPopup>("BuildClaimPopup");
    ClaimFields(build);
    build.Field("moneyGlow", &Ui::BuildClaimPopup::moneyGlow)
        .Field("claimButtonAnim", &Ui::BuildClaimPopup::claimButtonAnim)
        .Field("adClaimButtonAnim", &Ui::BuildClaimPopup::adClaimButtonAnim)
        .Field("glowDownDuration", &Ui::BuildClaimPopup::glowDownDuration);
    RegisterOffers(r);
    RegisterBoostDisplays(r);
    // The four icon keys begin with a capital, as their members do, unlike the other keys of this
    // type. `currentIcon` and `timer` are public but belong to the running marker, so they are not
    // bound.
    r.Register<Ui::ProgressRewardMarker>("ProgressRewardMarker")
        .Field("WorkerDogIcon", &Ui::ProgressRewardMarker::WorkerDogIcon)
        .Field("MoneyDroneIcon", &Ui::ProgressRewardMarker::MoneyDroneIcon)
        .Field("MegaphoneIcon", &Ui::ProgressRewardMarker::MegaphoneIcon)
        .Field("GemIcon", &Ui::ProgressRewardMarker::GemIcon)
        .Field("freq", &Ui::ProgressRewardMarker::freq)
        .Field("shineDuration", &Ui::ProgressRewardMarker::shineDuration)
        .Field("gemCountBadge", &Ui::ProgressRewardMarker::gemCountBadge)
        .Field("gemCountText", &Ui::ProgressRewardMarker::gemCountText)
        .Field("gemCountFormat", &Ui::ProgressRewardMarker::gemCountFormat);

    // The quest and its marker are separate components; the quest's `marker` field is bound here
    // like its numbers.
    r.Register<Rvs::TimeAttackQuest>("TimeAttackQuest")
        .Field("estimateMultiplier", &Rvs::TimeAttackQuest::estimateMultiplier)
        .Field("coinChunkCount", &Rvs::TimeAttackQuest::coinChunkCount)
        .Field("totalCoinCount", &Rvs::TimeAttackQuest::totalCoinCount)
        .Field("marker", &Rvs::TimeAttackQuest::marker)
        .Field("failReward", &Rvs::TimeAttackQuest::failReward);
    r.Register<Rvs::TimeAttackQuestMarker>("TimeAttackQuestMarker")
        .Field("positionHelper", &Rvs::TimeAttackQuestMarker::positionHelper)
        .Field("target", &Rvs::TimeAttackQuestMarker::target)
        .Field("anim", &Rvs::TimeAttackQuestMarker::anim)
        .Field("appearClip", &Rvs::TimeAttackQuestMarker::appearClip)
        .Field("loopClip", &Rvs::TimeAttackQuestMarker::loopClip)
        .Field("amountTexts", &Rvs::TimeAttackQuestMarker::amountTexts)
        .Field("leftTime", &Rvs::TimeAttackQuestMarker::leftTime)
        .Field("gaugeFill", &Rvs::TimeAttackQuestMarker::gaugeFill);
}

}  // namespace Tollerby
