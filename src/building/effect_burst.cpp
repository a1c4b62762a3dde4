/*
 * Emits particles through a lazily found system on the same object; with none there, the calls do
 * nothing.
 */
#include "building/effect_burst.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Visual {

engine::ParticleSystem* EffectBurst::System() {
    engine::ParticleSystem* ps = system_.get();
    // An empty reference triggers a fresh lookup, so a missing system is searched for again on the
    // next call.
    if (!ps) {
        ps = sceneObject().GetComponent<engine::ParticleSystem>();
        system_.Reset(ps);
    }
    return ps;
}

void EffectBurst::Start() {
    if (!burstOnStart) return;
    if (engine::ParticleSystem* ps = System()) ps->Emit(count);
}

void EffectBurst::BurstAt(const glm::vec3& where) {
    if (engine::ParticleSystem* ps = System()) ps->EmitAt(count, where);
}

// Reads the cached reference directly: without an earlier lookup, this component has emitted
// nothing to clear.
void EffectBurst::OnDisable() {
    if (engine::ParticleSystem* ps = system_.get()) ps->Clear();
}

}  // namespace Tollerby::Visual
