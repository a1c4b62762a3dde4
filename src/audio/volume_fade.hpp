#pragma once
// Volume fades of an audio source, as timed sequences of the component that starts them.
//
// A fade remembers the volume it starts from, starts the source if it is silent, then each
// frame moves the volume a step of the frame's real time towards `to`, landing on it exactly
// after `seconds`. A fade down to 0 stops the source when it ends. Real time, not game time:
// slowing or pausing the game must not leave the music stuck halfway.

#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine::audio {
class AudioSource;
}

namespace Common {

engine::Sequence FadeVolume(engine::Ref<engine::audio::AudioSource> source, float to, float seconds);

// Fades the source out, switches it to `clip` and plays it, then fades back in to `volume`;
// each half takes `halfSeconds`. The clip left behind is dropped from the clip cache.
engine::Sequence CrossFadeClip(engine::Ref<engine::audio::AudioSource> source, std::string clip, float volume,
                               float halfSeconds);

}  // namespace Common
