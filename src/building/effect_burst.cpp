#include "building/effect_burst.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Visual {

void EffectBurst::Start() {
    if (engine::ParticleSystem* ps = sceneObject().GetComponent<engine::ParticleSystem>()) ps->Emit(count);
}

}  // namespace Tollerby::Visual
