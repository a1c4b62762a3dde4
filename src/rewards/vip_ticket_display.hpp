#pragma once
// A VIP marker on a button or a panel: the perk's badge (`vipObj`) in place of its plain look
// (`normObj`, a video sign on a reward button) while the perk it stands for is in force. Every
// player holds every perk for good, so the badge shows from the first enable; `isDone` keeps a
// later enable from touching objects another component may have changed since.
//
// Main thread only.

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class SceneObject;
}

namespace Tollerby::Rvs::Ui {

class VIPTicketDisplay : public engine::Component {
public:
    enum class VipTarget : int32_t { DoubleIncome = 0, DoubleOffline = 1, SkipRv = 2, DailyGem = 3 };

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> normObj, vipObj;
    VipTarget type = VipTarget::SkipRv;

    // ---- run-time ----------------------------------------------------------------------------
    bool isDone = false;

    static bool InForce(VipTarget target);
    // Shows the badge (true) or the plain look (false); either object may be left unassigned.
    void SetObjectSuccess(bool done);

protected:
    void OnEnable() override;
};

}  // namespace Tollerby::Rvs::Ui
