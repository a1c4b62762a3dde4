#pragma once
// Registers the HUD's components (ui/) with a component registry.

namespace engine {
class ComponentRegistry;
}

namespace Tollerby {

void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace Tollerby
