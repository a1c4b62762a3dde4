/*
 * Ties the authored field names of the clip player and the animator to their members; run-time
 * state, such as parameters and the current state, is not registered.
 */
#include "platform/anim/anim_components.hpp"

#include "platform/anim/animator.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"

namespace engine::anim {

void RegisterAnimComponents(ComponentRegistry& r) {
    r.Register<ClipPlayer>("ClipPlayer")
        .Field("clips", &ClipPlayer::clips)
        .Field("defaultClip", &ClipPlayer::defaultClip)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("useUnscaledTime", &ClipPlayer::useUnscaledTime);
    r.Register<Animator>("Animator").Field("controller", &Animator::controller);
}

}  // namespace engine::anim
