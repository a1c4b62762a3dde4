#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// Registers the service hub with the component registry, so scenes can name it ("Ad").
void RegisterServicesComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
