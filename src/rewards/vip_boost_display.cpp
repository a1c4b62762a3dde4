/*
 * Turns the perks in force into the label's number and the choice between two scene objects.
 * Enabling rebuilds `dones`, a list parallel to `types`, while UpdateStatus asks again about the
 * timed boost alone; both redraw through SetObjectSuccess.
 */
#include "rewards/vip_boost_display.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "economy/timed_income_boost.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Rvs::Ui {

bool VIPBoostDisplay::InForce(BoostTarget target) {
    switch (target) {
        case BoostTarget::VIPBoost:
            return true;
        case BoostTarget::RvBoost:
            return TimedIncomeBoost::Running();
    }
    return false;
}

void VIPBoostDisplay::OnEnable() {
    dones.assign(types.size(), false);
    for (size_t i = 0; i < types.size(); ++i) SetObjectSuccess(types[i], InForce(types[i]));
}

void VIPBoostDisplay::SetObjectSuccess(BoostTarget target, bool done) {
    // A call may come before the first enable, when `dones` is still empty; the resize makes every
    // index of `types` valid.
    dones.resize(types.size(), false);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == target) dones[i] = done;
    const auto a = std::count(dones.begin(), dones.end(), true);
    if (engine::SceneObject* norm = normObj.get()) norm->SetActive(a <= 0);
    if (engine::SceneObject* vip = vipObj.get()) vip->SetActive(a > 0);
    // Steps add, they don't multiply: two entries give 2 * 2, "x4", and a third would give "x6".
    if (engine::ui::Text* text = boostText.get()) text->SetText(fmt::format("x<size=130%>{0}</size>", 2 * a));
}

void VIPBoostDisplay::UpdateStatus() {
    SetObjectSuccess(BoostTarget::RvBoost, InForce(BoostTarget::RvBoost));
}

}  // namespace Tollerby::Rvs::Ui
