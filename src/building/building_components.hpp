#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// The station-building components content files may name, with their authored fields.
void RegisterBuildingComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
