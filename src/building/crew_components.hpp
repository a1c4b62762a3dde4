#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// The crew's components content files may name (walking units, workers, their manager, the
// deposit, the tier looks, the bar and the crew showcase), with their authored fields.
void RegisterCrewComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
