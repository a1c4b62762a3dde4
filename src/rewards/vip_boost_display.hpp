#pragma once
// The HUD's boost label: how many times over the station's blocks pay, from the perks in force.
// Each entry of `types` that is in force adds a doubling step: the permanent perk alone reads
// "x2", with the timed income boost running too "x4". `vipObj` shows while any is in force,
// `normObj` while none is.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace Tollerby::Rvs::Ui {

class VIPBoostDisplay : public engine::Component {
public:
    enum class BoostTarget : int32_t { VIPBoost = 0, RvBoost = 1 };

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Text> boostText;
    engine::Ref<engine::SceneObject> normObj, vipObj;
    std::vector<BoostTarget> types{BoostTarget::VIPBoost, BoostTarget::RvBoost};

    // ---- run-time ----------------------------------------------------------------------------
    std::vector<bool> dones;

    static bool InForce(BoostTarget target);
    void SetObjectSuccess(BoostTarget target, bool done);
    void UpdateStatus();

protected:
    void OnEnable() override;
};

}  // namespace Tollerby::Rvs::Ui
