/*
 * Ties the authored names of five AudioSource fields to its public members in one chained
 * registration; playing voices and the applied volume stay runtime state.
 */
#include "platform/audio/audio_components.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/content/component_registry.hpp"

namespace engine::audio {

void RegisterAudioComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine::audio
