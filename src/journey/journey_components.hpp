#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Tollerby {
// The journey components content files may name, with their authored fields.
void RegisterJourneyComponents(engine::ComponentRegistry& registry);
}  // namespace Tollerby
