#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// Registers the economy's components with their authored fields.
void RegisterEconomyComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
