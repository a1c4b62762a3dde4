/*
 * Writes the listed properties into the renderer's material, either in one go through Apply or
 * frame by frame in the Fade sequence. Both public entry points stop the running fade first, so
 * two fades started here never write the same material in turns. Without a renderer nothing is
 * written.
 */
#include "journey/material_transition.hpp"

#include <glm/common.hpp>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby {

engine::MaterialPtr MaterialTransition::Target() const {
    engine::MeshRenderer* r = render.get();
    return r ? r->material() : nullptr;
}

void MaterialTransition::TransitionImmediate(const engine::Material& material) {
    transitionSequence.Stop();
    Apply(material);
}

void MaterialTransition::Apply(const engine::Material& material) {
    const engine::MaterialPtr target = Target();
    if (!target) return;
    for (const std::string& key : colorKeys) target->SetColor(key, material.GetColor(key));
    for (const std::string& key : floatKeys) target->SetFloat(key, material.GetFloat(key));
}

void MaterialTransition::Transition(float time, engine::MaterialPtr to) {
    // Stopping comes before the null check, so a null target material freezes a running fade at
    // the blend it had reached.
    transitionSequence.Stop();
    if (!to) return;
    // Written as a negation so that a NaN time also copies at once.
    if (!(time > 0.0f)) {
        TransitionImmediate(*to);
        return;
    }
    transitionSequence = StartSequence(Fade(time, std::move(to)));
}

engine::Sequence MaterialTransition::Fade(float time, engine::MaterialPtr to) {
    const engine::MaterialPtr target = Target();
    if (!target) co_return;
    // The start values are copied once, because the loop overwrites the target each frame and
    // blending from its current values would compound. Their order follows the key lists, which
    // the loop indexes in step.
    std::vector<glm::vec4> fromColors, toColors;
    std::vector<float> fromFloats, toFloats;
    for (const std::string& key : colorKeys) {
        fromColors.push_back(target->GetColor(key));
        toColors.push_back(to->GetColor(key));
    }
    for (const std::string& key : floatKeys) {
        fromFloats.push_back(target->GetFloat(key));
        toFloats.push_back(to->GetFloat(key));
    }
    float t = 0.0f;
    while (t < time) {
        const float f = t / time;
        for (size_t i = 0; i < colorKeys.size(); ++i)
            target->SetColor(colorKeys[i], glm::mix(fromColors[i], toColors[i], f));
        for (size_t i = 0; i < floatKeys.size(); ++i)
            target->SetFloat(floatKeys[i], glm::mix(fromFloats[i], toFloats[i], f));
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    // The fade lands on the target's own colours, not on the blend of the frame before.
    Apply(*to);
}

}  // namespace Tollerby
