/*
 * Evaluates one curve at the looped game time and hands the same value to a list of shines.
 */
#include "ui/shine_factor_sync.hpp"

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/ui/shine_effect.hpp"

namespace Tollerby::Ui {

void ShineFactorSync::Update() {
    const float length = curve.duration();
    // With a 2 second curve, 7.5 seconds reads it at 1.5.
    const float t = length > 0.0f ? static_cast<float>(std::fmod(world().time().time, double(length))) : 0.0f;
    const float f = curve.Evaluate(t);
    for (const auto& shine : shines)
        if (engine::ui::ShineEffect* s = shine.get()) s->effectFactor = f;
}

}  // namespace Tollerby::Ui
