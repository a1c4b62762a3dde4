#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::audio {

// Registers AudioSource with its authored fields.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine::audio
