#pragma once
// Emits one burst from the particle system on its object when the effect appears: promotion
// sparkles and confetti are made of it (with a DestroyAfter to remove them). Kept instead, with
// burstOnStart off, it throws a burst wherever it is asked to: one such effect serves every
// build puff of the crew.

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class ParticleSystem;
}

namespace Tollerby::Visual {

class EffectBurst : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    int count = 20;
    bool burstOnStart = true;

    // `count` particles from `where` (world space), along the object's direction.
    void BurstAt(const glm::vec3& where);

protected:
    void Start() override;
    // Hidden, the particles in flight go: they would hang frozen until it shows again.
    void OnDisable() override;

private:
    engine::ParticleSystem* System();
    engine::Ref<engine::ParticleSystem> system_;
};

}  // namespace Tollerby::Visual
