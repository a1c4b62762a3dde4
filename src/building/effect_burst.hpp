#pragma once
// Emits one burst from the particle system on its object when the effect appears: build puffs,
// promotion sparkles and confetti are made of it (with a DestroyAfter to remove them).

#include "platform/core/component.hpp"

namespace Tollerby::Visual {

class EffectBurst : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    int count = 20;

protected:
    void Start() override;
};

}  // namespace Tollerby::Visual
