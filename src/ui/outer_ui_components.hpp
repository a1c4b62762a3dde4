#pragma once
// Registers the world map, the settings, rating and information popups and the support mail
// buttons with the component registry.

#include "platform/content/component_registry.hpp"

namespace Tollerby::Ui {

void RegisterOuterUiComponents(engine::ComponentRegistry& registry);

}  // namespace Tollerby::Ui
