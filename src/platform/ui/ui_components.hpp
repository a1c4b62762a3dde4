#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::ui {

// Registers the UI toolkit's components and their authored fields under their type names.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine::ui
