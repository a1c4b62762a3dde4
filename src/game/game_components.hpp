#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// Registers every component type of the game with its authored fields, so content files can
// name them. Each subsystem adds its own Register...Components call here.
void RegisterGameComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
