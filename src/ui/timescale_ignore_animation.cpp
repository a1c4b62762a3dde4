/*
 * Plays the default clip of the object's clip player by sampling it once a frame at a position
 * taken from the unscaled clock. Enabling the component restarts the loop, which ends by itself
 * once the player or its clip is gone.
 */
#include "ui/timescale_ignore_animation.hpp"

#include <cmath>
#include <string>

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Ui {

void TimescaleIgnoreAnimation::OnEnable() {
    playSequence_.Stop();
    playSequence_ = StartSequence(Play());
}

engine::Sequence TimescaleIgnoreAnimation::Play() {
    engine::Ref<engine::anim::ClipPlayer> player(sceneObject().GetComponent<engine::anim::ClipPlayer>());
    if (!player || player->defaultClip.empty()) co_return;
    const std::string clip = player->defaultClip;
    const engine::Time& clock = world().time();
    const double start = clock.unscaledTime;
    for (;;) {
        engine::anim::ClipPlayer* p = player.get();
        const engine::anim::ClipPlayer::ClipState* state = p ? p->GetState(clip) : nullptr;
        if (!state) co_return;
        const float length = state->length();
        // The position wraps at the clip's length: 2.5 s after the start, a 1 s clip is sampled at
        // 0.5. A zero length would make fmod return NaN, so it samples 0.
        const float t =
            length > 0.0f ? static_cast<float>(std::fmod(clock.unscaledTime - start, double(length))) : 0.0f;
        p->Sample(clip, t);
        co_await engine::NextFrame{};
    }
}

}  // namespace Tollerby::Ui
