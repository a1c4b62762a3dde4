#pragma once
// Sweeps several shines in step: every frame each gets the curve's value at the game time,
// the curve repeating after its last key.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "ui/curve.hpp"

namespace engine::ui {
class ShineEffect;
}

namespace Tollerby::Ui {

class ShineFactorSync : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::ui::ShineEffect>> shines;
    Curve curve;

protected:
    void Update() override;
};

}  // namespace Tollerby::Ui
