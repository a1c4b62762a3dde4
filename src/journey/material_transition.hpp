#pragma once
// Fades the named colour and number properties of a renderer's own material towards those of
// another material over a time, or copies them at once.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/gfx/material.hpp"

namespace engine {
class MeshRenderer;
}

namespace Tollerby {

class MaterialTransition : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // The renderer whose own material changes.
    engine::Ref<engine::MeshRenderer> render;
    std::vector<std::string> colorKeys;
    std::vector<std::string> floatKeys;

    // ---- run-time ----------------------------------------------------------------------------
    engine::SequenceHandle transitionSequence;

    // Stops a fade in progress and fades towards `to` over `time` seconds, starting from the
    // colours shown now; the last frame shows `to` exactly. A time of 0 or less copies at once.
    void Transition(float time, engine::MaterialPtr to);
    // Copies the named properties of `material` at once.
    void TransitionImmediate(const engine::Material& material);

    // The renderer's own material (null without a renderer).
    engine::MaterialPtr Target() const;

private:
    void Apply(const engine::Material& material);
    engine::Sequence Fade(float time, engine::MaterialPtr to);
};

}  // namespace Tollerby
