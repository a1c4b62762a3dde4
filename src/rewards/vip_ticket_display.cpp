/*
 * Asks at enable whether the authored perk is in force and, if so, swaps the plain object for the
 * badge once; otherwise nothing changes and the next enable asks again.
 */
#include "rewards/vip_ticket_display.hpp"

#include "platform/core/scene_object.hpp"
#include "rewards/vip_system.hpp"

namespace Tollerby::Rvs::Ui {

bool VIPTicketDisplay::InForce(VipTarget target) {
    switch (target) {
        case VipTarget::DoubleIncome:
        case VipTarget::DailyGem:
            return VIPSystem::Level() > 0;
        case VipTarget::DoubleOffline:
            return VIPSystem::IsOfflineDouble();
        case VipTarget::SkipRv:
            return VIPSystem::IsSkipRv();
    }
    // Reached only by a value outside the enumeration, which counts as not in force.
    return false;
}

void VIPTicketDisplay::OnEnable() {
    if (isDone || !InForce(type)) return;
    SetObjectSuccess(true);
    isDone = true;
}

void VIPTicketDisplay::SetObjectSuccess(bool done) {
    if (engine::SceneObject* norm = normObj.get()) norm->SetActive(!done);
    if (engine::SceneObject* vip = vipObj.get()) vip->SetActive(done);
}

}  // namespace Tollerby::Rvs::Ui
