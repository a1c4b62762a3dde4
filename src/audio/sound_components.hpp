#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Common {
// Registers the sound library and the button sound with their authored fields.
void RegisterSoundComponents(engine::ComponentRegistry& registry);
}  // namespace Common
