#include "rewards/rewards_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "rewards/claim_popup.hpp"

namespace Tollerby {

namespace {

using Ui::ClaimPopup;

template <class T>
void ClaimFields(engine::ComponentRegistry::Builder<T>& b) {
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

}  // namespace

void RegisterRewardsComponents(engine::ComponentRegistry& r) {
    auto claim = r.Register<Ui::ClaimPopup>("ClaimPopup");
    ClaimFields(claim);
    auto level = r.Register<Ui::LevelClaimPopup>("LevelClaimPopup");
    ClaimFields(level);
    auto build = r.Register<Ui::BuildClaimPopup>("BuildClaimPopup");
    ClaimFields(build);
    build.Field("moneyGlow", &Ui::BuildClaimPopup::moneyGlow)
        .Field("claimButtonAnim", &Ui::BuildClaimPopup::claimButtonAnim)
        .Field("adClaimButtonAnim", &Ui::BuildClaimPopup::adClaimButtonAnim)
        .Field("glowDownDuration", &Ui::BuildClaimPopup::glowDownDuration);
}

}  // namespace Tollerby
