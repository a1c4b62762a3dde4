/*
 * Moves a source's volume step by step in coroutines that resume once a frame, and builds a music
 * change from two such fades with a clip switch between them. The source can be destroyed while a
 * fade waits, so it is tested again after each wait.
 */
#include "audio/volume_fade.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"

namespace Common {

engine::Sequence FadeVolume(engine::Ref<engine::audio::AudioSource> source, float to, float seconds) {
    if (!source) co_return;
    const float from = source->volume;
    if (!source->isPlaying()) source->Play();
    double clock = 0.0;
    while (clock < seconds) {
        co_await engine::NextFrame{};
        if (!source) co_return;
        clock += source->world().time().unscaledDeltaTime;
        const double t = std::min(1.0, clock / seconds);
        // From 0.75 to 0 over one second, half a second in gives 0.375. With `seconds` at 0 the
        // loop is skipped, so nothing divides by zero.
        source->SetVolume(float(from + (to - from) * t));
    }
    source->SetVolume(to);
    if (to <= 0.0f) source->Stop();
}

engine::Sequence CrossFadeClip(engine::Ref<engine::audio::AudioSource> source, std::string clip, float volume,
                               float halfSeconds) {
    co_await FadeVolume(source, 0.0f, halfSeconds);
    if (!source) co_return;
    // Read after the fade-out, when the source is silent and stopped, and before the next line
    // overwrites it.
    const std::string previous = source->clip;
    source->clip = std::move(clip);
    source->Play();
    // A music loop holds megabytes once decoded: the one left behind is let go of (it is read
    // again if it is asked for again).
    if (!previous.empty() && previous != source->clip)
        source->world().services().audio().ForgetClip(source->world().resources().contentDir(), previous);
    co_await FadeVolume(source, volume, halfSeconds);
}

}  // namespace Common
