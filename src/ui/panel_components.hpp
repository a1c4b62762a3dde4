#pragma once
// Registers the upgrade panel's, the tutorials' and the HUD counters' components.

namespace engine {
class ComponentRegistry;
}

namespace Tollerby::Ui {

void RegisterPanelComponents(engine::ComponentRegistry& registry);

}  // namespace Tollerby::Ui
